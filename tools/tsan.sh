#!/usr/bin/env bash
# Builds the film, core and tracking tests (with the media player and the hostile films, which
# drive the film engine's worker threads too) with ThreadSanitizer into build-tsan/ and runs them
# headless; any report fails. tools/test.sh runs it; by hand:  bash tools/tsan.sh
#
# Not the whole suite: building and running every test so would take CI past 45 minutes. Tests
# that start a copy of themselves (test_startup, test_recovery) cannot run under it: it does not
# support forking a process that already runs threads.
set -euo pipefail
cd "$(dirname "$0")/.."
tests=(
    test_film_source test_film_device test_film_index test_film_timing_and_size test_decode_ahead
    test_film_view test_slow_pictures_window
    test_media_player test_hostile_films
    test_errors test_film_ext test_calibration_math test_number_text test_measurement_session
    test_session_undo test_frame_rate_text test_polynomial_fit test_session_places
    test_film_time test_workflow_controller
    test_prediction test_tracking_films test_body_tracker
)
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVO_TSAN=ON >/dev/null
cmake --build build-tsan -j"$(nproc)" --target "${tests[@]}"
export QT_QPA_PLATFORM=offscreen
# A test run in several locales is named <test>_<locale>.
regex=$(IFS='|'; echo "^(${tests[*]})(_.*)?\$")
ctest --test-dir build-tsan --output-on-failure -j"$(nproc)" -R "$regex"
