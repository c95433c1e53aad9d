#!/usr/bin/env bash
# The open window's cost to the message thread, stopped and playing, at 800 x 600 and
# 1600 x 1200: builds the Release benchmarks and runs the window benchmarks on a virtual display
# with a window manager. Extra arguments go to the benchmark (e.g. --benchmark_format=json).
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_SLOPPINESS=time_macros CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTRELLION_BENCH=ON -DTRELLION_TESTS=OFF > /dev/null
cmake --build build-bench --target trellion_bench
xvfb-run -a -s "-screen 0 1920x1280x24" bash -c '
    openbox >/dev/null 2>&1 &
    wm=$!
    trap "kill $wm 2>/dev/null || true" EXIT
    sleep 1
    build-bench/bench/trellion_bench --benchmark_filter=windowCost "$@"
' bash "$@"
