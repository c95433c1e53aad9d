#!/usr/bin/env bash
# The module property suite and the biquad stage's tests once more, built for x86-64-v3 (AVX2 and
# FMA): SIMD registers twice as wide, and fused multiply-adds on offer. Unoptimised clang keeps
# every aligned register load as written (a buffer aligned for the narrower register faults) and
# still contracts a * b + c into one instruction, so both kinds of fault show here. Only the one
# small test target is built.
set -euo pipefail
cd "$(dirname "$0")/../.."
if ! grep -qw avx2 /proc/cpuinfo || ! grep -qw fma /proc/cpuinfo; then
    echo "x86-64-v3: this machine has no AVX2 or no FMA, so a build for it cannot run here: skipped"
    exit 0
fi
export CCACHE_SLOPPINESS=time_macros CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake -S . -B build-x86-64-v3 -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS=-march=x86-64-v3 -DCMAKE_CXX_FLAGS=-march=x86-64-v3 > /dev/null
cmake --build build-x86-64-v3 --target trellion_module_tests --parallel "$(nproc)"
build-x86-64-v3/tests/trellion_module_tests
