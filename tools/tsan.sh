#!/usr/bin/env bash
# Builds the film library and its tests with ThreadSanitizer into build-tsan/ and runs them
# headless; any report fails. Run by hand:  bash tools/tsan.sh
set -euo pipefail
cd "$(dirname "$0")/.."
tests=(test_film_source test_film_device test_film_index test_media_player test_hostile_films)
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVO_TSAN=ON >/dev/null
cmake --build build-tsan -j"$(nproc)" --target "${tests[@]}"
export QT_QPA_PLATFORM=offscreen
regex=$(IFS='|'; echo "^(${tests[*]})\$")
ctest --test-dir build-tsan --output-on-failure -R "$regex"
