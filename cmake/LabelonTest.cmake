# labelon_add_test(NAME SOURCES file... LIBS target...)
# One GoogleTest program registered with CTest. Qt code under test never
# needs a display: the offscreen platform is set for every test.
find_package(GTest REQUIRED)

function(labelon_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main ${ARG_LIBS})
    target_compile_definitions(${name} PRIVATE
        LABELON_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}"
        LABELON_EXAMPLES="${PROJECT_SOURCE_DIR}/examples")
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
