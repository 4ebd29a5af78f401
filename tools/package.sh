#!/usr/bin/env bash
# Installs what is missing, builds Tavo and makes its Debian package build/tavo_<version>_<arch>.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
cd build
rm -f tavo_*.deb
cpack -G DEB
