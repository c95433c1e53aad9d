#!/usr/bin/env bash
# Fuzzes the host-state and preset readers for about a minute (build included: a few minutes).
set -euo pipefail
cd "$(dirname "$0")/../.."
export CCACHE_SLOPPINESS=time_macros CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DTRELLION_FUZZ=ON -DTRELLION_TESTS=OFF > /dev/null
if ! cmake --build build-fuzz --target trellion_fuzz_documents -j 4 > build-fuzz/build.log 2>&1; then
    tail -n 40 build-fuzz/build.log
    exit 1
fi

# Seeds: a few factory presets in their three layouts and a saved host-state blob.
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
for n in 1 12 41 81 101 111 174 250; do
    cp source/resources/presets/"$n"-*.trlp "$corpus/"
done
printf 'VC2!\x5a\x00\x00\x00<?xml version="1.0" encoding="UTF-8"?> <PARAMETERS><PARAM id="mix" value="50.0"/></PARAMETERS>\x00' \
    > "$corpus/state.bin"

mkdir -p build-fuzz/crashes
if ! build-fuzz/fuzz/trellion_fuzz_documents "$corpus" -max_total_time=60 -max_len=20000 -rss_limit_mb=4096 \
        -timeout=10 -print_final_stats=1 -artifact_prefix=build-fuzz/crashes/ > build-fuzz/fuzz.log 2>&1; then
    grep -v '^INFO\|^#' build-fuzz/fuzz.log | tail -n 40
    echo "fuzz: failure; the input is in build-fuzz/crashes/"
    exit 1
fi
tail -n 6 build-fuzz/fuzz.log
