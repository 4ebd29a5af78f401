#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Tavo need, if missing.
set -euo pipefail

packages=(
    g++ make cmake pkg-config
    clang libclang-rt-14-dev
    qt6-base-dev libgl-dev
    qt6-translations-l10n qt6-l10n-tools
    libavformat-dev libavcodec-dev libavutil-dev libswscale-dev
    fonts-dejavu-core fonts-dejavu-extra
    xvfb xauth libx11-dev
    qt6-charts-dev libqt6opengl6-dev
    libopencv-imgproc-dev
    libeigen3-dev
    dpkg-dev librsvg2-bin man-db
    lintian desktop-file-utils appstream
    shared-mime-info xdg-utils libfile-mimeinfo-perl
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
