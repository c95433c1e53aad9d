#!/usr/bin/env bash
# Fuzzes, for about a minute in all (build included: a few minutes), what the plug-in reads from
# outside: the host-state and preset readers alone, then the whole component state through the
# built VST3 bundle as a host loads it. Both run under AddressSanitizer and
# UndefinedBehaviorSanitizer; a state that takes longer than the per-input limit fails the run.
set -euo pipefail
cd "$(dirname "$0")/../.."
export CCACHE_SLOPPINESS=time_macros CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DTRELLION_FUZZ=ON -DTRELLION_TESTS=OFF > /dev/null
if ! cmake --build build-fuzz --target trellion_fuzz_documents trellion_fuzz_component_state -j "$(nproc)" \
        > build-fuzz/build.log 2>&1; then
    tail -n 40 build-fuzz/build.log
    exit 1
fi
# The fuzzers exist only in this build: clang's warnings checked here as for the rest of the tree.
python3 tools/ci/clang-syntax.py build-fuzz . fuzz

# Seeds: a few factory presets in their three layouts, a saved host-state blob, and the same with
# numbers that overflow JUCE's own number reader.
documents=$(mktemp -d)
states=$(mktemp -d)
trap 'rm -rf "$documents" "$states"' EXIT
for n in 1 12 41 81 101 111 174 250; do
    cp source/resources/presets/"$n"-*.trlp "$documents/"
done
# A host-state blob ("VC2!", the text's length, the text, a zero byte) around the given elements.
state() {
    python3 -c 'import struct, sys
text = ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMETERS>" + sys.argv[1] + "</PARAMETERS>").encode()
sys.stdout.buffer.write(b"VC2!" + struct.pack("<i", len(text)) + text + b"\0")' "$1"
}
state '<PARAM id="mix" value="50.0"/>' > "$documents/state.bin"
state '<PARAM id="mix" value="9e569999694824219"/><PARAM id="input" value="1e-99999999999999999999"/>' \
    > "$documents/numbers.bin"

mkdir -p build-fuzz/crashes
# name, binary, corpus, seconds, further options
run() {
    if ! "build-fuzz/fuzz/$2" "$3" -max_total_time="$4" -max_len=20000 -rss_limit_mb=4096 -timeout=1 \
            -print_final_stats=1 -artifact_prefix=build-fuzz/crashes/ > "build-fuzz/$1.log" 2>&1; then
        grep -v '^INFO\|^#' "build-fuzz/$1.log" | tail -n 40
        echo "fuzz ($1): failure; the input is in build-fuzz/crashes/"
        exit 1
    fi
    echo "fuzz ($1):"
    tail -n 6 "build-fuzz/$1.log"
}
run documents trellion_fuzz_documents "$documents" 30
# The component fuzzer writes its own seed, a state as the bundle saves it, before it starts.
cp "$documents/numbers.bin" "$states/"
TRELLION_FUZZ_WRITE_SEED="$states" run component-state trellion_fuzz_component_state "$states" 30
