# Optional instrumented builds, each in its own build folder:
#   TAVO_SANITIZE=ON  every target with AddressSanitizer and UndefinedBehaviorSanitizer; any report
#                     aborts the program, so a test that triggers one fails.
#   TAVO_FUZZ=ON      (clang only) the same sanitizers plus libFuzzer coverage instrumentation, and
#                     the fuzz targets in fuzz/.
option(TAVO_SANITIZE "Build everything with AddressSanitizer and UBSan" OFF)
option(TAVO_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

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
endif()

# Run-time options for every test program of an instrumented build. Leaks are checked; the
# suppressions cover only libraries we do not build ourselves.
if(TAVO_FUZZ OR TAVO_SANITIZE)
    set(TAVO_SANITIZER_TEST_ENV
        "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
        "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
        "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tools/lsan-third-party.supp:print_suppressions=0")
endif()
