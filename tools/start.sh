#!/usr/bin/env bash
# Installs what is missing, builds Tavo, writes the demo film and starts Tavo beside it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
mkdir -p build/demo
if [ -x build/tools/filmgen/tavo-filmgen ]; then
    [ -f build/demo/demo.mpeg ] || build/tools/filmgen/tavo-filmgen demo build/demo/demo.mpeg
else
    echo "Der Filmgenerator fehlt noch; Tavo startet ohne Demofilm."
fi
if [ ! -x build/src/ui/Tavo ]; then
    echo "Das Programm Tavo ist noch nicht gebaut worden."
    exit 1
fi
cd build/demo
exec ../src/ui/Tavo
