# tavo_add_qtest(<name> SOURCES <files...> LIBRARIES <targets...> [LOCALES <locales...>])
# Builds one Qt Test program and registers it with CTest, headless. With LOCALES the program
# runs once per locale (LC_ALL/LANG set to it, LANGUAGE empty), as <name>_<locale>. Without
# LOCALES the program's language is German (LANGUAGE=de), whatever the developer's desktop
# speaks; a test of another language sets it itself.
function(tavo_add_qtest name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES;LOCALES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBRARIES})
    # Shared test helpers live in tests/support.
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    # Recovery files of the window tests stay in the build folder, in a folder per test: a test
    # that crashes leaves its file there, and no other test's window is then asked about it.
    set(env "QT_QPA_PLATFORM=offscreen")
    if(ARG_LOCALES)
        foreach(loc ${ARG_LOCALES})
            add_test(NAME ${name}_${loc} COMMAND ${name})
            set_tests_properties(${name}_${loc} PROPERTIES
                ENVIRONMENT "${env};XDG_STATE_HOME=${PROJECT_BINARY_DIR}/test-state/${name}_${loc};LC_ALL=${loc};LANG=${loc};LANGUAGE="
                TIMEOUT 600)
        endforeach()
    else()
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES
            ENVIRONMENT "${env};XDG_STATE_HOME=${PROJECT_BINARY_DIR}/test-state/${name};LANGUAGE=de"
            TIMEOUT 600)
    endif()
endfunction()
