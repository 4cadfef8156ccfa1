# How tests are registered. Every test goes through one of these functions, so
# every test has a time limit: a hung dialog or scheduler fails the run instead
# of stalling it. labelon_check_test_limits() at the end of each folder makes sure.
#
# labelon_add_test(NAME [GUI] SOURCES file... LIBS target... [TIMEOUT seconds])
#   One GoogleTest program. GUI tests get a main() that starts a QApplication
#   first. Qt never needs a display here: every test runs on the offscreen platform.
# labelon_add_script_test(NAME SCRIPT file [ARGS arg...] [TIMEOUT seconds])
#   A bash script; exit status 77 marks a test that cannot run here (it says why).
find_package(GTest REQUIRED)

# Generous: the sanitizer build on a loaded two-core machine is several times
# slower than the release build.
set(LABELON_TEST_TIMEOUT 600)

function(labelon_set_test_limits name timeout)
    if(NOT timeout)
        set(timeout ${LABELON_TEST_TIMEOUT})
    endif()
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${timeout} ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

function(labelon_add_test name)
    cmake_parse_arguments(ARG "GUI" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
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
    labelon_set_test_limits(${name} "${ARG_TIMEOUT}")
endfunction()

function(labelon_add_script_test name)
    cmake_parse_arguments(ARG "" "SCRIPT;TIMEOUT" "ARGS" ${ARGN})
    add_test(NAME ${name} COMMAND bash ${ARG_SCRIPT} ${ARG_ARGS})
    labelon_set_test_limits(${name} "${ARG_TIMEOUT}")
    set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
endfunction()

# Fails the configuration when a test registered in the calling folder has no
# time limit (call it at the end of each folder's CMakeLists.txt).
function(labelon_check_test_limits)
    get_property(tests DIRECTORY PROPERTY TESTS)
    foreach(test IN LISTS tests)
        get_test_property(${test} TIMEOUT timeout)
        if(NOT timeout)
            message(FATAL_ERROR "test ${test} has no TIMEOUT: register it with labelon_add_test "
                "or labelon_add_script_test (cmake/LabelonTest.cmake)")
        endif()
    endforeach()
endfunction()
