#!/usr/bin/env bash
# The built bundle under AddressSanitizer and UndefinedBehaviorSanitizer, loaded as a host loads
# it: the guard's tests and a host's out-of-order and extreme calls (messages naming no
# controller, disconnecting from a released peer, huge block sizes, transports at the end of
# their range) must give no report. Shares the build of asan-editor.sh.
set -euo pipefail
cd "$(dirname "$0")/../.."
export CCACHE_SLOPPINESS=time_macros CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTRELLION_ASAN=ON > /dev/null
cmake --build build-asan --target trellion_tests --parallel "$(nproc)"
# No window is opened: no display needed.
ASAN_OPTIONS="halt_on_error=1:detect_leaks=1" build-asan/tests/trellion_tests --gtest_filter="Vst3*"
