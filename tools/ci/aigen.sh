#!/usr/bin/env bash
# The AI generator's keyword-rule table is generated: the committed C++ must be exactly what
# the generator makes of the committed rule lines and authored settings, and the generator
# checks every count and invariant the table promises on the way.
set -euo pipefail
cd "$(dirname "$0")/../.."
export PYTHONDONTWRITEBYTECODE=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 tools/aigen/generate_rule_table.py "$work/KeywordRuleTable.cpp"
diff -u source/aigen/KeywordRuleTable.cpp "$work/KeywordRuleTable.cpp"
echo "aigen: the rule table matches its generator"
