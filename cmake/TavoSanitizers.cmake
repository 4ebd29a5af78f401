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
    # Settings and the suppressions (third-party libraries only) built into every program.
    file(READ ${PROJECT_SOURCE_DIR}/tools/tsan-third-party.supp TAVO_TSAN_SUPPRESSIONS)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/TsanDefaults.cpp.in
        ${PROJECT_BINARY_DIR}/TsanDefaults.cpp @ONLY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
        ${PROJECT_SOURCE_DIR}/tools/tsan-third-party.supp)
    add_library(tavo_tsan_defaults OBJECT ${PROJECT_BINARY_DIR}/TsanDefaults.cpp)
    link_libraries(tavo_tsan_defaults)
endif()

# Run-time settings and the leak suppressions (third-party libraries only) are compiled into
# every program, so they hold however a program is started: by CTest, a script, or by hand.
if(TAVO_FUZZ OR TAVO_SANITIZE)
    file(READ ${PROJECT_SOURCE_DIR}/tools/lsan-third-party.supp TAVO_LSAN_SUPPRESSIONS)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/SanitizerDefaults.cpp.in
        ${PROJECT_BINARY_DIR}/SanitizerDefaults.cpp @ONLY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
        ${PROJECT_SOURCE_DIR}/tools/lsan-third-party.supp)
    add_library(tavo_sanitizer_defaults OBJECT ${PROJECT_BINARY_DIR}/SanitizerDefaults.cpp)
    link_libraries(tavo_sanitizer_defaults)
endif()
