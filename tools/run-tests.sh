#!/usr/bin/env bash
# The whole test suite from a fresh machine: installs the packages, builds, and runs every test
# under a virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
export CCACHE_SLOPPINESS=time_macros CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug
cmake --build build --parallel "$jobs"

# Editor tests need a display with a window manager.
xvfb-run -a -s "-screen 0 1920x1280x24" bash -c '
    openbox >/dev/null 2>&1 &
    wm=$!
    trap "kill $wm 2>/dev/null || true" EXIT
    ctest --test-dir build --output-on-failure --parallel '"$jobs"'
'

# Further checks that are not unit tests (generators, sanitizer and fuzz runs), one script each.
for step in tools/ci/*.sh; do
    [ -e "$step" ] || continue
    echo "== $step"
    bash "$step"
done
