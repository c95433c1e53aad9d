#!/usr/bin/env bash
# Runs tests over and over on a virtual display with a window manager, beside a client that moves
# the X input focus every 40 ms, and with "editor" beside the window tests as well, run over and
# over under ctest --parallel: a window test must not fail for what other windows do around it.
# Counts the runs that failed and keeps their output.
#   tools/focus/beside-focus-mover.sh [runs (200)] [editor] [gtest filter (HeldInput.*)]
# Needs a built tree in build/ (or in the directory TRELLION_BUILD names).
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-200}
beside=${2:-}
filter=${3:-HeldInput.*}
build=${TRELLION_BUILD:-build}
log=$(mktemp -d)
echo "output of failed runs in $log"
xvfb-run -a -s "-screen 0 1920x1280x24" bash -c '
    runs=$1 beside=$2 filter=$3 log=$4 build=$5
    openbox >/dev/null 2>&1 &
    pids=($!)
    trap "kill \${pids[*]} 2>/dev/null || true" EXIT
    sleep 1
    "$build/tools/trellion-focus-mover" &
    pids+=($!)
    if [ "$beside" = editor ]; then
        while [ ! -e "$log/stop" ]; do
            ctest --test-dir "$build" --output-on-failure --parallel 7 -R "^(Editor|AiGenPopup|PresetBar|HoverWidget|RangeKnob)" >> "$log/ctest.txt" 2>&1 || true
        done &
        editorLoop=$!
    fi
    failed=0
    for ((i = 1; i <= runs; ++i)); do
        "$build/tests/trellion_tests" --gtest_filter="$filter" > "$log/run.txt" 2>&1 || { failed=$((failed + 1)); mv "$log/run.txt" "$log/failed-$i.txt"; }
    done
    if [ "$beside" = editor ]; then
        touch "$log/stop"
        wait "$editorLoop" # the editor run under way finishes
    fi
    echo "$filter: $failed of $runs runs failed${beside:+ (beside the editor tests)}"
    [ "$beside" = editor ] && echo "editor tests beside it: $(grep -c "tests passed" "$log/ctest.txt") ctest runs, $(grep -c "\*\*\*Failed\|\*\*\*Timeout" "$log/ctest.txt") failed tests"
    exit 0
' bash "$runs" "$beside" "$filter" "$log" "$build"
