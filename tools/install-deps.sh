#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the tools need (skipped when present).
# "bash tools/install-deps.sh windows" adds the cross compiler, Wine and what builds the Windows
# module's libraries from Debian's source packages.
set -euo pipefail
packages=(juce-modules-source libgtest-dev libbenchmark-dev cmake ninja-build pkg-config ccache
          xvfb xauth openbox clang g++ python3 libfreetype-dev libfontconfig1-dev libx11-dev
          libxrandr-dev libxinerama-dev libxcursor-dev libxtst-dev libasound2-dev)
if [ "${1:-}" = windows ]; then
    packages+=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev binutils-mingw-w64-x86-64 dpkg-dev
               wine wine64 make)
fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo_cmd=""
    [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
    $sudo_cmd apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y "${missing[@]}"
fi
