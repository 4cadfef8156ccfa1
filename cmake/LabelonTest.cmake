# labelon_add_test(NAME [GUI] SOURCES file... LIBS target...)
# One GoogleTest program registered with CTest. GUI tests get a main() that
# starts a QApplication first. Qt never needs a display here: every test
# runs on the offscreen platform.
find_package(GTest REQUIRED)

function(labelon_add_test name)
    cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS" ${ARGN})
    if(ARG_GUI)
        add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/gui_test_main.cpp)
        target_link_libraries(${name} PRIVATE GTest::gtest Qt6::Widgets ${ARG_LIBS})
    else()
        add_executable(${name} ${ARG_SOURCES})
        target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main ${ARG_LIBS})
    endif()
    target_compile_definitions(${name} PRIVATE
        LABELON_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}"
        LABELON_EXAMPLES="${PROJECT_SOURCE_DIR}/examples")
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
