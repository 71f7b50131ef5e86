# vandrell_add_test(NAME tst_x SOURCES a.cpp b.cpp LIBS Qt6::Test ... [ENV K=V ...] [LABELS l ...]
#                   [LAUNCHER program args...])   LAUNCHER: runs the test binary, given as its last argument
# LABELS core: the test needs neither root nor a display nor any installed program (the package build runs
# these with `ctest -L core`); slow: it takes seconds and hundreds of megabytes.
function(vandrell_add_test)
    cmake_parse_arguments(ARG "" "NAME;TIMEOUT" "SOURCES;LIBS;ENV;LABELS;LAUNCHER" ${ARGN})
    add_executable(${ARG_NAME} ${ARG_SOURCES})
    target_link_libraries(${ARG_NAME} PRIVATE Qt6::Test ${ARG_LIBS})
    target_compile_definitions(${ARG_NAME} PRIVATE VANDRELL_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
    vandrell_warnings(${ARG_NAME})
    if(ARG_LAUNCHER)
        add_test(NAME ${ARG_NAME} COMMAND ${ARG_LAUNCHER} $<TARGET_FILE:${ARG_NAME}>)
    else()
        add_test(NAME ${ARG_NAME} COMMAND ${ARG_NAME})
    endif()
    # One locale everywhere, whatever the machine's: messages, collation and number forms do not vary; no
    # desktop, so that the desktop's settings (reduce motion) do not change what the tests see.
    set(env QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 LC_ALL=C.UTF-8 LANGUAGE= XDG_CURRENT_DESKTOP= ${ARG_ENV})
    set_tests_properties(${ARG_NAME} PROPERTIES ENVIRONMENT "${env}")
    # A QtTest run all of whose test functions skipped is shown as skipped, not passed: initTestCase and
    # cleanupTestCase pass by themselves, so at most two passes and at least one skip, without failures.
    set_tests_properties(${ARG_NAME} PROPERTIES
                         SKIP_REGULAR_EXPRESSION "Totals: [0-2] passed, 0 failed, [1-9][0-9]* skipped")
    if(ARG_TIMEOUT)
        set_tests_properties(${ARG_NAME} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
    endif()
    if(ARG_LABELS)
        set_tests_properties(${ARG_NAME} PROPERTIES LABELS "${ARG_LABELS}")
    endif()
endfunction()
