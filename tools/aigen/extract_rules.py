#!/usr/bin/env python3
"""Reads the AI generator's rule list, a markdown text whose path is the only argument, and
writes tools/aigen/rule_lines.json: every rule's position, group, weight and keywords, the
settings the list fixes for some rules, the group totals and each group's settings per
parameter ID.

Run once when the rule list changes; generate_rule_table.py works from the JSON alone."""

import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, 'rule_lines.json')

GROUPS = ['timing', 'effect', 'mood', 'genre', 'material']
BUILDERS = {'addTimingRules': 'timing', 'addEffectRules': 'effect', 'addMoodRules': 'mood',
            'addGenreRules': 'genre', 'addMaterialRules': 'material'}
GROUP_TITLES = {'Timing': 'timing', 'Effect': 'effect', 'Mood': 'mood', 'Genre': 'genre', 'Material': 'material'}


def section(text):
    start = text.index('Keyword-rule table\n')
    end = text.index('Description matching and value drawing\n', start)
    return text[start:end]


def parse_number(token):
    return float(token.replace(',', ''))


def parse_settings(body):
    settings = []
    for m in re.finditer(r'"(\w+)" (-?[\d.]+) to (-?[\d.]+) at (\d(?:\.\d)?)', body):
        settings.append({'id': m.group(1), 'min': float(m.group(2)), 'max': float(m.group(3)),
                         'probability': float(m.group(4))})
    return settings


def main():
    if len(sys.argv) != 2:
        sys.exit('usage: extract_rules.py <rule list>')
    text = section(open(sys.argv[1], encoding='utf-8').read())

    groups = {}
    for line in text.splitlines():
        m = re.match(r'\| \d \| `\w+::(\w+)` \| [^|]+ \| (\d+) \((\d+)-(\d+)\) \| ([\d,]+) \| ([\d,]+) \| '
                     r'([\d.]+) to ([\d.]+) \| ([\d.]+) to ([\d.]+) \| (\d+) \|', line)
        if m:
            g = BUILDERS[m.group(1)]
            groups[g] = {'rules': int(m.group(2)), 'first': int(m.group(3)), 'last': int(m.group(4)),
                         'keywordEntries': int(parse_number(m.group(5))), 'settings': int(parse_number(m.group(6))),
                         'weights': [float(m.group(7)), float(m.group(8))],
                         'probabilities': [float(m.group(9)), float(m.group(10))],
                         'distinctIds': int(m.group(11))}
    assert [g for g in GROUPS if g in groups] == GROUPS, groups.keys()

    # "- Timing: "id" n, ..., and once each "a", "b"."
    for line in text.splitlines():
        m = re.match(r'- (Timing|Effect|Mood|Genre|Material): (.*)', line)
        if not m:
            continue
        g = GROUP_TITLES[m.group(1)]
        body = m.group(2)
        counts = {}
        head, _, once = body.partition('once each ')
        for pid, n in re.findall(r'"(\w+)" (?:first \()?(\d+)', head):
            counts[pid] = int(n)
        for pid in re.findall(r'"(\w+)"', once.split('.')[0] if once else ''):
            counts[pid] = 1
        groups[g]['idCounts'] = counts

    given = {}
    for line in text.splitlines():
        m = re.match(r'- Rule (\d+) \("[^"]+", weight ([\d.]+)[^)]*\): (.*)', line)
        if m:
            given[int(m.group(1))] = parse_settings(m.group(3))

    rules = []
    group = None
    for line in text.splitlines():
        m = re.search(r'`AiGenPopup::(add\w+Rules)`\), positions', line)
        if m:
            group = BUILDERS[m.group(1)]
            continue
        m = re.match(r'(\d+)\. \(([\d.]+)\) (.*)$', line)
        if m and group:
            position = int(m.group(1))
            keywords = re.findall(r'"([^"]*)"', m.group(3))
            rule = {'position': position, 'group': group, 'weight': float(m.group(2)), 'keywords': keywords}
            if position in given:
                rule['settings'] = given[position]
            rules.append(rule)

    assert [r['position'] for r in rules] == list(range(1, len(rules) + 1)), 'rule positions out of order'
    data = {'groups': groups, 'rules': rules}
    with open(OUT, 'w', encoding='utf-8') as f:
        json.dump(data, f, indent=1)
        f.write('\n')
    print(f'{len(rules)} rules, {len(given)} with given settings -> {os.path.relpath(OUT)}')


if __name__ == '__main__':
    main()
