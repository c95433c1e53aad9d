#!/usr/bin/env bash
# The factory presets are generated: the committed recipes and texts must be exactly what the
# scripts make of the names, and the texts must keep every promise the library makes.
set -euo pipefail
cd "$(dirname "$0")/../.."
export PYTHONDONTWRITEBYTECODE=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 tools/presets/derive_recipes.py "$work/recipes.json"
diff -u tools/presets/recipes.json "$work/recipes.json"

python3 tools/presets/generate_presets.py "$work/presets"
diff -r source/resources/presets "$work/presets"

python3 tools/presets/check_presets.py source/resources/presets
