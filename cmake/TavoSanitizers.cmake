# Optional instrumented builds, each in its own build folder:
#   TAVO_SANITIZE=ON  every target with AddressSanitizer and UndefinedBehaviorSanitizer; any report
#                     aborts the program, so a test that triggers one fails.
#   TAVO_FUZZ=ON      (clang only) the same sanitizers plus libFuzzer coverage instrumentation, and
#                     the fuzz targets in fuzz/.
#   TAVO_TSAN=ON      every target with ThreadSanitizer (tools/tsan.sh runs the film tests so).
option(TAVO_SANITIZE "Build everything with AddressSanitizer and UBSan" OFF)
option(TAVO_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
option(TAVO_TSAN "Build everything with ThreadSanitizer" OFF)

set(TAVO_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all
    -fno-omit-frame-pointer)

if(TAVO_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "TAVO_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++)")
    endif()
    add_compile_options(${TAVO_SANITIZER_FLAGS} -fsanitize=fuzzer-no-link)
    add_link_options(${TAVO_SANITIZER_FLAGS})
elseif(TAVO_SANITIZE)
    add_compile_options(${TAVO_SANITIZER_FLAGS})
    add_link_options(${TAVO_SANITIZER_FLAGS})
elseif(TAVO_TSAN)
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()

# Run-time settings and the suppressions (third-party libraries only) are compiled into every
# program, so they hold however a program is started: by CTest, a script, or by hand. The
# suppressions file's text takes the place of @TAVO_SUPPRESSIONS@ in the template.
function(tavo_build_in_sanitizer_settings name template suppressions)
    file(READ ${PROJECT_SOURCE_DIR}/tools/${suppressions} TAVO_SUPPRESSIONS)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/${template} ${PROJECT_BINARY_DIR}/${name}.cpp @ONLY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
        ${PROJECT_SOURCE_DIR}/tools/${suppressions})
    add_library(${name} OBJECT ${PROJECT_BINARY_DIR}/${name}.cpp)
    link_libraries(${name})
endfunction()

if(TAVO_FUZZ OR TAVO_SANITIZE)
    tavo_build_in_sanitizer_settings(tavo_sanitizer_defaults SanitizerDefaults.cpp.in
        lsan-third-party.supp)
elseif(TAVO_TSAN)
    tavo_build_in_sanitizer_settings(tavo_tsan_defaults TsanDefaults.cpp.in
        tsan-third-party.supp)
endif()
