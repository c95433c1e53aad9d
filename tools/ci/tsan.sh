#!/usr/bin/env bash
# The thread stress test under ThreadSanitizer: processing while other threads automate,
# switch Follow modes, restore state and re-prepare, and while an AI GEN worker applies its
# settings, must give no report.
set -euo pipefail
cd "$(dirname "$0")/../.."
export CCACHE_SLOPPINESS=time_macros CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTRELLION_TSAN=ON > /dev/null
cmake --build build-tsan --target trellion_tests --parallel "$(nproc)"
# JUCE's own message-thread and timer internals are not under test here.
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    build-tsan/tests/trellion_tests --gtest_filter='Stress.*:ModuleActivation.*:ParameterHandOver.*:PresetTextApplier.*'
