#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless and the benchmark's
# quick mode (so that it cannot break unseen); then builds and runs
# the tests again with AddressSanitizer and UBSan (build-asan/), the film, core and tracking tests
# with ThreadSanitizer (build-tsan/), and replays the fuzz corpus with a few seconds of fuzzing
# per target (build-fuzz/). Any failure or sanitizer report fails.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
bash tools/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j"$jobs"

echo "== Kurzer Lauf des Benchmarks (eine kleine Filmdatei jeder Art)"
build/bench/tavo-bench --quick

echo "== Tests mit AddressSanitizer und UBSan"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVO_SANITIZE=ON >/dev/null
cmake --build build-asan -j"$jobs"
ctest --test-dir build-asan --output-on-failure -j"$jobs"

echo "== Film-, Kern- und Verfolgungstests mit ThreadSanitizer"
bash tools/tsan.sh

echo "== Fuzz-Ziele: Korpus und kurze Läufe"
bash tools/fuzz.sh --ctest
