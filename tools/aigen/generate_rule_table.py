#!/usr/bin/env python3
"""Builds the AI generator's keyword-rule table.

Inputs: rule_lines.json (every rule's group, weight and keywords, the settings fixed for some
rules, the group totals and settings per parameter ID) and authored_settings.txt (the settings
of every other rule). The script checks every count and invariant the table promises, then
writes source/aigen/KeywordRuleTable.cpp, or the file named as its argument."""

import json
import os
import re
import sys
from collections import Counter

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))
sys.path.insert(0, os.path.join(ROOT, 'tools', 'presets'))
import parameters  # noqa: E402

RULE_LINES = os.path.join(HERE, 'rule_lines.json')
AUTHORED = os.path.join(HERE, 'authored_settings.txt')
DEFAULT_OUT = os.path.join(ROOT, 'source', 'aigen', 'KeywordRuleTable.cpp')

GROUPS = ['timing', 'effect', 'mood', 'genre', 'material']
BUILDERS = {'timing': 'addTimingRules', 'effect': 'addEffectRules', 'mood': 'addMoodRules',
            'genre': 'addGenreRules', 'material': 'addMaterialRules'}
TIME_IDS = {'stutterSync', 'stutterTimeFree', 'stutterTimeBpm', 'refreshSync', 'refreshTimeFree', 'refreshTimeBpm'}
SYNC_IDS = {'stutterSync', 'refreshSync'}
WHOLE_IDS = {'phaserOrder', 'sidechainShape', 'bitcrusherBit', 'stutterTimeBpm', 'refreshTimeBpm', 'delayPingPong',
             'stutterSync', 'refreshSync'}

# Where a knob and its module's Mix are drawn with different chances.
PROBABILITY_EXCEPTIONS = {(78, 'reverbPreDelay', 'reverbMix'), (119, 'lopassFreq', 'lopassMix')}
# Settings stored beyond their parameter's range; the parameter limits them when applied.
OUT_OF_RANGE = {(1, 'stutterTimeFree', 1, 10), (23, 'stutterTimeFree', 1, 20), (48, 'stutterTimeFree', 1, 15),
                (53, 'stutterTimeFree', 3, 30), (48, 'refreshTimeFree', 3, 30), (91, 'spreadWidth', 120, 200),
                (156, 'reverbTail', 12, 25)}
REPEATING = {14: {'stutterTimeBpm'}, 15: {'stutterTimeBpm'}, 16: {'stutterTimeBpm'}, 21: {'stutterTimeBpm'},
             29: {'stutterTimeBpm'}, 32: {'stutterTimeBpm', 'refreshTimeBpm'}, 40: {'stutterTimeBpm'},
             43: {'stutterTimeBpm'}, 44: {'stutterTimeBpm'}, 45: {'stutterTimeBpm'}}
HYPHENATED = {'2-step', 'cross-rhythm', 'de-essed', 'double-time', 'half-time', 'high-tech', 'lo-fi',
              'multi-rhythmic', 'non-reflective', 'non-stick', 'off-beat', 'self-similar'}
TOTALS = {'rules': 288, 'keywordEntries': 1527, 'distinctKeywords': 1178, 'multiWord': 231, 'shared': 227,
          'settings': 1638, 'timeSettings': 374, 'globalMix': 5, 'moduleSettings': 1259, 'moduleMixes': 601,
          'fixedValues': 137, 'certain': 1079, 'syncSettings': 69, 'distinctIds': 76}
SHARED_MOST = {'smooth': 8, 'flexible': 7, 'synthetic': 7, 'soft': 7}


class TableError(Exception):
    pass


def expect(condition, message):
    if not condition:
        raise TableError(message)


def read_authored(path):
    authored, current = {}, None
    for number, raw in enumerate(open(path, encoding='utf-8'), 1):
        line = raw.split('#', 1)[0].strip()
        if not line:
            continue
        m = re.fullmatch(r'rule (\d+)', line)
        if m:
            current = int(m.group(1))
            expect(current not in authored, f'{path}:{number}: rule {current} given twice')
            authored[current] = []
            continue
        parts = line.split()
        expect(current is not None and len(parts) == 4, f'{path}:{number}: expected "id min max probability"')
        authored[current].append({'id': parts[0], 'min': float(parts[1]), 'max': float(parts[2]),
                                  'probability': float(parts[3])})
    return authored


def merge(data, authored):
    rules = []
    for rule in data['rules']:
        pos = rule['position']
        given = 'settings' in rule
        expect(given != (pos in authored), f'rule {pos}: settings must come from exactly one source')
        rules.append(dict(rule, settings=rule['settings'] if given else authored[pos]))
    extra = set(authored) - {r['position'] for r in data['rules']}
    expect(not extra, f'authored settings for unknown rules {sorted(extra)}')
    return rules


def tenths(value):
    return abs(value * 10 - round(value * 10)) < 1e-6


def check_keywords(rules):
    entries = [k for r in rules for k in r['keywords']]
    distinct = set(entries)
    rules_per_keyword = Counter(k for r in rules for k in set(r['keywords']))
    for r in rules:
        kw = r['keywords']
        expect(4 <= len(kw) <= 8 and len(kw) != 7, f'rule {r["position"]}: {len(kw)} keywords')
        expect(len(set(kw)) == len(kw), f'rule {r["position"]} lists a keyword twice')
        for k in kw:
            expect(re.fullmatch(r'[a-z0-9]+(?:[ -][a-z0-9]+)*', k) is not None, f'rule {r["position"]}: bad keyword "{k}"')
    expect(len(entries) == TOTALS['keywordEntries'], f'{len(entries)} keyword entries')
    expect(len(distinct) == TOTALS['distinctKeywords'], f'{len(distinct)} distinct keywords')
    expect(sum(1 for k in distinct if ' ' in k) == TOTALS['multiWord'], 'multi-word keyword count')
    expect({k for k in distinct if '-' in k} == HYPHENATED, 'hyphenated keywords')
    expect(sum(1 for n in rules_per_keyword.values() if n > 1) == TOTALS['shared'], 'shared keyword count')
    for k, n in SHARED_MOST.items():
        expect(rules_per_keyword[k] == n, f'"{k}" in {rules_per_keyword[k]} rules')
    expect(max(rules_per_keyword.values()) == SHARED_MOST['smooth'], 'a keyword shared more than "smooth"')


def check_settings(rules, table):
    all_settings = [(r['position'], s) for r in rules for s in r['settings']]
    expect(len(all_settings) == TOTALS['settings'], f'{len(all_settings)} settings')
    ids = Counter(s['id'] for _, s in all_settings)
    expect(len(ids) == TOTALS['distinctIds'], f'{len(ids)} distinct IDs')
    for pid in ids:
        expect(pid in table, f'unknown parameter "{pid}"')
    expect(sum(n for pid, n in ids.items() if pid in TIME_IDS) == TOTALS['timeSettings'], 'stutter and refresh count')
    expect(ids['mix'] == TOTALS['globalMix'], 'global mix count')
    module = [(p, s) for p, s in all_settings if table[s['id']].module]
    expect(len(module) == TOTALS['moduleSettings'], f'{len(module)} module settings')
    expect(sum(1 for _, s in module if s['id'].endswith('Mix')) == TOTALS['moduleMixes'], 'module Mix count')
    expect(sum(1 for _, s in all_settings if s['min'] == s['max']) == TOTALS['fixedValues'], 'fixed value count')
    expect(sum(1 for _, s in all_settings if s['probability'] == 1.0) == TOTALS['certain'], 'probability 1.0 count')
    syncs = [s for _, s in all_settings if s['id'] in SYNC_IDS]
    expect(len(syncs) == TOTALS['syncSettings'] and all(s['min'] == s['max'] == 1 for s in syncs), 'sync settings')

    outside = set()
    for pos, s in all_settings:
        p = table[s['id']]
        expect(s['min'] <= s['max'], f'rule {pos}: {s["id"]} minimum above maximum')
        expect(tenths(s['probability']) and 0.1 - 1e-9 <= s['probability'] <= 1.0, f'rule {pos}: probability {s["probability"]}')
        if s['id'] in WHOLE_IDS:
            expect(s['min'] == int(s['min']) and s['max'] == int(s['max']), f'rule {pos}: {s["id"]} not whole')
        if s['min'] < p.minimum or s['max'] > p.maximum:
            outside.add((pos, s['id'], s['min'], s['max']))
    expect(outside == OUT_OF_RANGE, f'settings outside their ranges: {sorted(outside ^ OUT_OF_RANGE)}')

    exceptions = set()
    for r in rules:
        pos, settings = r['position'], r['settings']
        expect(2 <= len(settings) <= 10, f'rule {pos}: {len(settings)} settings')
        mixes = {s['id']: s['probability'] for s in settings if table[s['id']].module and s['id'].endswith('Mix')}
        for s in settings:
            m = table[s['id']].module
            if not m or s['id'] == m + 'Mix':
                continue
            expect(m + 'Mix' in mixes, f'rule {pos}: {s["id"]} without {m}Mix')
            if s['probability'] != mixes[m + 'Mix']:
                exceptions.add((pos, s['id'], m + 'Mix'))
        counts = Counter(s['id'] for s in settings)
        repeated = {pid for pid, n in counts.items() if n > 1}
        expect(repeated == REPEATING.get(pos, set()), f'rule {pos} repeats {sorted(repeated)}')
    expect(exceptions == PROBABILITY_EXCEPTIONS, f'knob and Mix chances differ in {sorted(exceptions)}')


def check_groups(rules, data):
    for g in GROUPS:
        promised = data['groups'][g]
        members = [r for r in rules if r['group'] == g]
        expect(len(members) == promised['rules'], f'{g}: {len(members)} rules')
        expect([r['position'] for r in members] == list(range(promised['first'], promised['last'] + 1)), f'{g}: positions')
        expect(sum(len(r['keywords']) for r in members) == promised['keywordEntries'], f'{g}: keyword entries')
        settings = [s for r in members for s in r['settings']]
        expect(len(settings) == promised['settings'], f'{g}: {len(settings)} settings')
        weights = [r['weight'] for r in members]
        expect(all(tenths(w) for w in weights), f'{g}: weight off the 0.1 steps')
        expect([min(weights), max(weights)] == promised['weights'], f'{g}: weights {min(weights)} to {max(weights)}')
        probs = [s['probability'] for s in settings]
        expect([min(probs), max(probs)] == promised['probabilities'], f'{g}: probabilities {min(probs)} to {max(probs)}')
        counts = Counter(s['id'] for s in settings)
        expect(len(counts) == promised['distinctIds'], f'{g}: {len(counts)} distinct IDs')
        expect(dict(counts) == promised['idCounts'], f'{g}: per-ID counts differ: '
               + str({k: (counts.get(k, 0), promised['idCounts'].get(k, 0)) for k in set(counts) | set(promised['idCounts'])
                      if counts.get(k, 0) != promised['idCounts'].get(k, 0)}))
    expect(min(r['weight'] for r in rules) == 0.7 and max(r['weight'] for r in rules) == 2.6, 'overall weights')

    def ids(r):
        return [s['id'] for s in r['settings']]

    timing = [r for r in rules if r['group'] == 'timing']
    free = [r for r in timing if sorted(ids(r)) == sorted(['stutterTimeFree', 'refreshTimeFree', 'stutterTimeBpm', 'refreshTimeBpm'])]
    synced = [r for r in timing if ids(r)[:2] == ['stutterSync', 'refreshSync'] and set(ids(r)[2:]) <= {'stutterTimeBpm', 'refreshTimeBpm'}]
    both = [r for r in synced if 'refreshTimeBpm' in ids(r)]
    expect((len(free), len(both), len(synced) - len(both)) == (34, 13, 8), 'timing rule shapes')
    expect(all(ids(r)[0] == 'stutterTimeFree' for r in rules if r['group'] == 'mood'), 'mood rules start with stutterTimeFree')
    genre = [r for r in rules if r['group'] == 'genre']
    starts_free = sum(1 for r in genre if ids(r)[0] == 'stutterTimeFree')
    starts_sync = sum(1 for r in genre if ids(r)[:2] == ['stutterSync', 'stutterTimeBpm'])
    expect((starts_free, starts_sync) == (17, 27), 'genre rule openings')
    material = [r for r in rules if r['group'] == 'material']
    expect(not any(set(ids(r)) & TIME_IDS for r in material), 'material rules touch time settings')
    expect(sum(1 for r in material if len(r['settings']) == 6) == 86, 'material rules with six settings')


def number(v):
    text = repr(float(v))
    return text + 'f'


def emit(rules):
    out = ['// Generated by tools/aigen/generate_rule_table.py from tools/aigen/rule_lines.json and',
           '// tools/aigen/authored_settings.txt. Do not edit: change the inputs and run the script.',
           '',
           '#include "KeywordRuleTable.h"',
           '#include "../parameters/ParamIDs.h"',
           '',
           'namespace',
           '{',
           'struct SettingRow',
           '{',
           '    const juce::String* parameterID;',
           '    float minValue, maxValue, probability;',
           '};',
           '',
           'struct RuleRow',
           '{',
           '    float weight;',
           '    const char* keywords; // separated by "|"',
           '    int numSettings;',
           '};',
           '',
           'template <size_t numRules, size_t numSettings>',
           'void appendRules (std::vector<KeywordRule>& rules, const RuleRow (&rows)[numRules], const SettingRow (&settings)[numSettings])',
           '{',
           '    size_t next = 0;',
           '    for (const auto& row : rows)',
           '    {',
           '        KeywordRule rule (juce::StringArray::fromTokens (row.keywords, "|", ""), row.weight);',
           '        for (int i = 0; i < row.numSettings; ++i, ++next)',
           '        {',
           '            const auto& s = settings[next];',
           '            rule.addSetting (*s.parameterID, s.minValue, s.maxValue, s.probability);',
           '        }',
           '        rules.push_back (rule);',
           '    }',
           '    jassert (next == numSettings);',
           '}',
           '} // namespace',
           '']
    for g in GROUPS:
        members = [r for r in rules if r['group'] == g]
        out.append(f'void KeywordRuleTable::{BUILDERS[g]} (std::vector<KeywordRule>& rules)')
        out.append('{')
        out.append('    static const RuleRow rows[] {')
        for r in members:
            out.append(f'        {{ {number(r["weight"])}, "{"|".join(r["keywords"])}", {len(r["settings"])} }}, // {r["position"]}')
        out.append('    };')
        out.append('    static const SettingRow settings[] {')
        for r in members:
            for k, s in enumerate(r['settings']):
                note = f' // {r["position"]}' if k == 0 else ''
                out.append(f'        {{ &ParamIDs::{s["id"]}, {number(s["min"])}, {number(s["max"])}, {number(s["probability"])} }},{note}')
        out.append('    };')
        out.append('    appendRules (rules, rows, settings);')
        out.append('}')
        out.append('')
    return '\n'.join(out)


def main():
    target = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_OUT
    data = json.load(open(RULE_LINES, encoding='utf-8'))
    rules = merge(data, read_authored(AUTHORED))
    table = parameters.by_id()
    try:
        expect(len(rules) == TOTALS['rules'], f'{len(rules)} rules')
        check_keywords(rules)
        check_settings(rules, table)
        check_groups(rules, data)
    except TableError as e:
        sys.exit(f'rule table: {e}')
    with open(target, 'w', encoding='utf-8') as f:
        f.write(emit(rules))
    print(f'rule table: {len(rules)} rules checked -> {target}')


if __name__ == '__main__':
    main()
