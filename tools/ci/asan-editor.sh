#!/usr/bin/env bash
# The editor under AddressSanitizer (with its leak check) and UndefinedBehaviorSanitizer: opening
# and closing the window and the FX-module popup (every slot, and windows deleted with the popup
# open) while the audio thread processes and another thread automates, the widgets, renders and
# the range knobs, and the AI GEN popup with the window closed mid-generation, and the popups'
# buttons clicked through the X server with the release held in Xlib's queue, must give no report.
set -euo pipefail
cd "$(dirname "$0")/../.."
export CCACHE_SLOPPINESS=time_macros CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTRELLION_ASAN=ON > /dev/null
cmake --build build-asan --target trellion_tests --parallel "$(nproc)"
# Windows put on the desktop need a window manager.
ASAN_OPTIONS="halt_on_error=1:detect_leaks=1" \
    xvfb-run -a -s "-screen 0 1920x1280x24" bash -c '
        openbox >/dev/null 2>&1 &
        wm=$!
        trap "kill $wm 2>/dev/null || true" EXIT
        build-asan/tests/trellion_tests --gtest_filter="Editor*:AiGenPopup.*:HoverWidgets.*:RangeKnob.*:PresetBar.*:PageControls.*:TimeControls.*:FreezeStatus.*:VUMeter.*:ProgressIndicator.*:PopupControls.*:HeldInput.*"
    '
