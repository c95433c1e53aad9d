#!/usr/bin/env bash
# Fresh machine to sound: installs the packages, builds the VST3 in Release, installs it into
# ~/.vst3 and renders the demo loop through it with the factory preset "12-Gate Pulse".
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
export CCACHE_SLOPPINESS=time_macros CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTRELLION_TESTS=OFF
cmake --build build-release --target Trellion_VST3 trellion-render
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Trellion.vst3"
cp -r build-release/Trellion_artefacts/Release/VST3/Trellion.vst3 "$HOME/.vst3/"
echo "installed $HOME/.vst3/Trellion.vst3"
build-release/tools/trellion-render --plugin "$HOME/.vst3/Trellion.vst3" --bpm 120 --bars 4 \
    --factory 11 --output "$PWD/trellion-demo.wav" "$@"
