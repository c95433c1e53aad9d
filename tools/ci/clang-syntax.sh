#!/usr/bin/env bash
# The plug-in's code, the tests, the tools and the benchmarks through clang's front end, with the
# flags their build gives them and every warning of our own files an error: the suite is built
# with GCC, and this keeps it compiling, and free of warnings, with clang too. Nothing is compiled
# to objects; only the embedded data's header is generated, which some sources include.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake -S . -B build-clang-syntax -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTRELLION_BENCH=ON > /dev/null
cmake --build build-clang-syntax --target juce_binarydata_trellion_resources/JuceLibraryCode/TrellionBinaryData.h > /dev/null
python3 tools/ci/clang-syntax.py build-clang-syntax . source tests tools bench
