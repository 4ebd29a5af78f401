#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UBSan) into build-fuzz/ and
# either runs their CTest tests (--ctest: kept corpus plus a few seconds each, as CI does) or
# fuzzes each named target (default: all) for the given number of seconds:
#
#   bash tools/fuzz.sh --ctest
#   bash tools/fuzz.sh 600 [fuzz_film_open ...]
#
# A long run keeps what it found in build-fuzz/fuzz-runs/<target>/new and any crashing input in
# build-fuzz/fuzz-runs/<target>/artifacts. Add an input to the kept corpus (fuzz/corpus/<target>)
# only when it shows something new; the corpus stays small.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DTAVO_FUZZ=ON -DTAVO_WERROR=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target tavo_fuzzers

if [ "${1:-}" = "--ctest" ]; then
    exec ctest --test-dir build-fuzz -L fuzz --output-on-failure -j"$(nproc)"
fi

seconds=${1:-300}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    mapfile -t targets < <(ctest --test-dir build-fuzz -L fuzz -N | sed -n 's/^ *Test *#[0-9]*: //p')
fi

export QT_QPA_PLATFORM=offscreen

status=0
for t in "${targets[@]}"; do
    log=build-fuzz/fuzz-runs/$t.log
    mkdir -p build-fuzz/fuzz-runs
    echo "== $t: $seconds s"
    if bash fuzz/run-fuzzer.sh "build-fuzz/fuzz/$t" "fuzz/corpus/$t" "build-fuzz/fuzz-runs/$t" \
        "$seconds" -seed=0 >"$log" 2>&1; then
        result=ok
    else
        result=FEHLER
        status=1
    fi
    grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added|peak_rss_mb)' \
        "$log" | tr '\n' ' '
    echo "-> $result (log: $log)"
done
exit $status
