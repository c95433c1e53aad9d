#!/usr/bin/env bash
# The committed sidechain shapes must be exactly what the generator writes.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
python3 "$root/tools/shapes/make_shapes.py" "$tmp"
diff -r "$tmp" "$root/source/resources/shapes"
echo "sidechain shapes match their generator"
