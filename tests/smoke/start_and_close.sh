#!/usr/bin/env bash
# Starts the real program on a virtual X display in a folder holding the demo film, waits for its
# window, closes it like the window's close button and expects exit status 0.
# Usage: start_and_close.sh <Tavo> <tavo-filmgen> <tavo-close-window>
set -euo pipefail
tavo=$1 filmgen=$2 closer=$3
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
"$filmgen" demo "$folder/demo.mpeg"
cd "$folder"
unset QT_QPA_PLATFORM
xvfb-run -a -s "-screen 0 1400x900x24" bash -c '
    "$1" &
    program=$!
    if ! "$2" "Tavo - Video-Analyse v1"; then
        echo "The window did not come up." >&2
        kill "$program"
        wait "$program" || true
        exit 3
    fi
    status=0
    wait "$program" || status=$?
    echo "Tavo ended with status $status."
    exit "$status"
' _ "$tavo" "$closer"
