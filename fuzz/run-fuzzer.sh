#!/usr/bin/env bash
# Runs one fuzz target over its kept corpus, then fuzzes for a bounded time with a fixed seed.
# Inputs it finds go to a scratch folder, never into the kept corpus; a crash, a leak, a
# sanitizer report, an input slower than the per-input timeout or one that allocates too much
# leaves its input in <scratch>/artifacts and makes the script fail. A <scratch> of --temporary
# means a fresh temporary folder, removed again unless the run failed.
#
# usage: run-fuzzer.sh <fuzzer> <kept-corpus> <scratch> <seconds> [more libFuzzer options]
set -euo pipefail
fuzzer=$1
corpus=$2
scratch=$3
seconds=$4
shift 4

temporary=false
if [ "$scratch" = --temporary ]; then
    scratch=$(mktemp -d)
    temporary=true
fi
rm -rf "$scratch"
mkdir -p "$scratch/new" "$scratch/artifacts"
status=0
"$fuzzer" -seed=1 -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
    -malloc_limit_mb=1024 -print_final_stats=1 -artifact_prefix="$scratch/artifacts/" \
    "$@" "$scratch/new" "$corpus" || status=$?
if [ "$status" -ne 0 ]; then
    echo "Fundstücke des Laufs: $scratch/artifacts" >&2
elif $temporary; then
    rm -rf "$scratch"
fi
exit "$status"
