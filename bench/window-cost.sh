#!/usr/bin/env bash
# The open window's cost to the message thread, stopped and playing, at 800 x 600 and
# 1600 x 1200 (see bench/EditorWindowCostBench.cpp). Extra arguments go to the benchmark
# (e.g. --benchmark_format=json).
set -euo pipefail
cd "$(dirname "$0")/.."
bash bench/on-display.sh --benchmark_filter=windowCost "$@"
