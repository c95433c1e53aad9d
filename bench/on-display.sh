#!/usr/bin/env bash
# Builds the Release benchmarks and runs them on a virtual display with a window manager (Xvfb
# and openbox), as the window benchmarks need. Arguments go to the benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_SLOPPINESS=time_macros CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTRELLION_BENCH=ON -DTRELLION_TESTS=OFF > /dev/null
cmake --build build-bench --target trellion_bench > /dev/null
xvfb-run -a -s "-screen 0 1920x1280x24" bash -c '
    openbox >/dev/null 2>&1 &
    wm=$!
    trap "kill $wm 2>/dev/null || true" EXIT
    sleep 1
    build-bench/bench/trellion_bench "$@"
' bash "$@"
