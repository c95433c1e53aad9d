#!/usr/bin/env bash
# Memory of 20 prepared instances and of the open window (see bench/MemoryBench.cpp), each in a
# process of its own so one's freed memory cannot hide the other's. Extra arguments go to the
# benchmark (e.g. --benchmark_format=json).
set -euo pipefail
cd "$(dirname "$0")/.."
bash bench/on-display.sh --benchmark_filter=instanceMemory "$@"
bash bench/on-display.sh --benchmark_filter=windowMemory "$@"
