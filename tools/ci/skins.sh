#!/usr/bin/env bash
# The committed skin pictures must be what the skin tool draws from the shared design layout:
# redraw them into a temporary folder and compare. On a mismatch, redraw the committed ones with
#   cmake --build build --target trellion-skins-update
set -euo pipefail
cd "$(dirname "$0")/../.."

cmake --build build --target trellion-skins >/dev/null
tool=$(find build -path '*trellion-skins_artefacts*' -name trellion-skins -type f -perm -u+x | head -n 1)
[ -n "$tool" ] || { echo "skins: the skin tool was not built"; exit 1; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$tool" "$out" source/resources/fonts/LeagueSpartan-SemiBold.otf

status=0
for committed in source/resources/skins/*.png; do
    drawn="$out/$(basename "$committed")"
    if [ ! -f "$drawn" ]; then
        echo "skins: the tool no longer draws $(basename "$committed")"
        status=1
    elif ! cmp -s "$committed" "$drawn"; then
        echo "skins: $(basename "$committed") differs from what the tool draws"
        status=1
    fi
done
count=$(ls "$out"/*.png | wc -l)
[ "$count" -eq 10 ] || { echo "skins: expected 10 pictures, the tool drew $count"; status=1; }
[ $status -eq 0 ] && echo "skins: all $count pictures match"
exit $status
