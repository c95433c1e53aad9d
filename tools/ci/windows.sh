#!/usr/bin/env bash
# The Windows x64 VST3: cross-built with MinGW-w64, then hosted by the Windows build of
# trellion-render under Wine. It must show the host all its parameters, restore a state saved by
# the Linux build, and render the demo loop with a factory preset as the Linux build does. The
# test suite, built for Windows, runs under Wine too.
set -euo pipefail
cd "$(dirname "$0")/../.."
started=$SECONDS
bash tools/windows/build.sh --tests build-windows

# The Linux reference comes from the suite's own build.
export CCACHE_SLOPPINESS=time_macros CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug > /dev/null
cmake --build build --target trellion-render > /dev/null

work=build-windows/check
rm -rf "$work"
mkdir -p "$work"
render_args=(--factory 11 --bpm 120 --bars 4)
build/tools/trellion-render "${render_args[@]}" --save-state "$work/linux-state.bin" \
    --output "$work/linux.wav"

# Hosting needs no display.
source tools/windows/wine-env.sh "$PWD/build-windows"
module=build-windows/Trellion_artefacts/Release/VST3/Trellion.vst3/Contents/x86_64-win/Trellion.vst3
host() { wine build-windows/tools/trellion-render.exe --plugin "$module" "$@"; }

host "${render_args[@]}" --save-state "$work/wine-state.bin" --output "$work/wine-factory.wav" \
    | tee "$work/wine-factory.log"
grep -q -x "hosted Trellion with 279 parameters" <(tr -d '\r' < "$work/wine-factory.log") \
    || { echo "the Windows host did not see 279 parameters" >&2; exit 1; }
host --bpm 120 --bars 4 --load-state "$work/linux-state.bin" --output "$work/wine-state.wav"
host --bpm 120 --bars 4 --output "$work/wine-default.wav"
wineserver --kill || true

# And the state the Windows build saved restores on Linux.
build/tools/trellion-render --bpm 120 --bars 4 --load-state "$work/wine-state.bin" \
    --output "$work/linux-state.wav" > /dev/null

compare=tools/windows/compare_wav.py
python3 "$compare" "$work/linux.wav" "$work/wine-factory.wav" --max 1e-4
python3 "$compare" "$work/linux.wav" "$work/wine-state.wav" --max 1e-4
python3 "$compare" "$work/linux.wav" "$work/linux-state.wav" --max 1e-4
# Without the restored state the render must differ, or the check above proves nothing.
python3 "$compare" "$work/linux.wav" "$work/wine-default.wav" --min 1e-2

# The editor tests put windows on a desktop: a virtual display with a window manager.
xvfb-run -a -s "-screen 0 1920x1280x24" bash -c '
    openbox >/dev/null 2>&1 &
    wm=$!
    trap "kill $wm 2>/dev/null || true" EXIT
    wine build-windows/tests/trellion_tests.exe
' > "$work/tests.log" 2>&1 || { grep -E -B20 "^\[  FAILED" "$work/tests.log" | head -200; exit 1; }
grep -E "^\[==========\]|^\[  PASSED" "$work/tests.log" | tail -2
wineserver --kill || true

echo "Windows build and Wine check took $((SECONDS - started)) s"
