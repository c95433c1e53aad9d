#!/usr/bin/env python3
"""Checks the factory preset texts against what the library promises.

    check_presets.py [PRESET_DIR]     default: source/resources/presets

Counts (pages, modules switched on, Refresh follow, sweeps), the sample entries, the three
text layouts, sizes, value ranges and the spelling of every value: the parameter tree's own
(number_text.tree_text), or in entries 111-250 a plain number with at most two decimals.
Then what the names promise (sound_rules.py): a preset named for a sweep, riser, drop or build
sweeps a knob audibly in that direction, every sweep is audible, fades sweep and pumps duck from
unity, gates open on ordinary program material. Exits non-zero with a list of failures."""

import collections
import os
import re
import sys

import parameters as P
import sound_rules as S
from number_text import float32 as f32, tree_text

HERE = os.path.dirname(os.path.abspath(__file__))
TINY = '-5.364418029785156e-7'
LINE = re.compile(r'  <PARAM id="([A-Za-z]+)" value="([^"]*)"/>')
SHORT = re.compile(r'-?[0-9]+\.[0-9]{1,2}')

PAGES = {1: 172, 2: 27, 3: 27, 4: 9, 5: 1, 6: 5, 7: 7, 8: 2}
MODULES_ON = {0: 29, 1: 131, 2: 66, 3: 13, 4: 7, 5: 4}
WITH_REFRESH_FOLLOW = 43
WITH_SWEEP = 117
GATE_OPENS_BELOW = -12      # dB: peaks of ordinary program material sit near -6 dBFS
NEAR_UNITY = -3             # dB: the loud end of a fade, the sidechain's Vol
FREE_TIME = {'2-Glitchy Triplet Chops', '8-Digital Robotic Glitch', '9-Machine Speech'}

# Every value of these entries that differs from its parameter's default.
SAMPLES = {
    '1-Classic Eighths': {'stutterTimeBpm': 13},
    '12-Gate Pulse': {'gateMix': 100, 'gateMixRange': 100, 'gateThreshold': -12, 'gateThresholdRange': -12,
                      'stutterTimeBpm': 13},
    '41-LP Sweep': {'stutterTimeBpm': 21, 'refreshTimeBpm': 21, 'lopassMix': 100, 'lopassMixRange': 100,
                    'lopassFreq': 20, 'lopassFreqRange': 2715.35546875, 'hipassMix': 100, 'hipassMixRange': 100,
                    'hipassFreq': 200, 'hipassFreqRange': 200, 'pageNum': 2},
    '81-Destroyer': {'distortionDrive': 50, 'distortionDriveRange': 50, 'distortionMix': 50,
                     'distortionMixRange': 50, 'stutterTimeBpm': 13, 'pageNum': 3},
    '101-Classic Bitcrush': {'bitcrusherBit': 4, 'bitcrusherBitRange': 4, 'bitcrusherMix': 50,
                             'bitcrusherMixRange': 50, 'refreshTimeBpm': 21, 'pageNum': 4},
    '111-Glitchy Clean Quarter Chops': {'stutterTimeBpm': 18, 'refreshTimeBpm': 18},
    '174-Stable Delay Spin': {'delayTime': 394.4, 'delayTimeRange': 394.4, 'delayFeedback': 0.54,
                              'delayFeedbackRange': 0.54, 'delayMix': 36.19, 'delayMixRange': 36.19,
                              'stutterTimeBpm': 5, 'refreshTimeBpm': 13},
    '250-Layered Pattern': {'lopassFreq': 1329.28, 'lopassFreqRange': 4986.11, 'lopassMix': 83.87,
                            'lopassMixRange': 83.87, 'saturationDrive': 26.09, 'saturationDriveRange': 26.09,
                            'saturationMix': 56.86, 'saturationMixRange': 56.86, 'vinylAge': 57.24,
                            'vinylAgeRange': 57.24, 'vinylMix': 18.19, 'vinylMixRange': 18.19,
                            'stutterTimeBpm': 13, 'refreshTimeBpm': 13},
}


def is_io(pid):
    return pid in ('input', 'output') or re.search(r'(Input|Output)(Range)?$', pid) is not None


class Checker:
    def __init__(self):
        self.failures = []

    def expect(self, condition, message):
        if not condition:
            self.failures.append(message)
        return condition


def layout(number, text, check, name):
    if number <= 110:
        head, tail = '<?xml version="1.0" encoding="UTF-8"?>\r\n\r\n<PARAMETERS>\r\n', '</PARAMETERS>\r\n'
    else:
        head, tail = '<?xml version="1.0" ?>\r\n<PARAMETERS>\r\n', '\r\n</PARAMETERS>'
    if not (check.expect(text.startswith(head), f'{name}: header') and check.expect(text.endswith(tail), f'{name}: end')):
        return None
    body = text[len(head):len(text) - len(tail)]
    check.expect('\n' not in body.replace('\r\n', '') and '\r' not in body.replace('\r\n', ''), f'{name}: line ends')
    lines = [line for line in body.split('\r\n') if line]
    pairs = []
    for line in lines:
        m = LINE.fullmatch(line)
        if not check.expect(m is not None, f'{name}: line {line!r}'):
            return None
        pairs.append((m.group(1), m.group(2)))
    return pairs


def check_sound(name, values, table, check):
    """The rules of sound_rules.py and of level that a preset's values can show by themselves."""
    on = [m for m in P.MODULES if values[m + 'Mix'] > 0]
    sweeps = {}                 # module -> (value, Range value) of its sweep knob, when audible
    for module in on:
        knob = table[S.sweep_knob(module)]
        a, b = values[knob.id], values[knob.id + 'Range']
        if S.is_audible(knob, a, b):
            sweeps[module] = (a, b)
    swept_twins = [p for p in table if table[p].twin_of and values[p] != values[table[p].twin_of]]
    check.expect(not swept_twins or sweeps, f'{name}: a sweep too small to hear ({", ".join(swept_twins)})')
    ignored = [p for p in swept_twins if p.startswith(('reverbTail', 'reverbPreDelay', 'reverbDiffuse'))]
    check.expect(not ignored, f'{name}: sweeps a knob that ignores its Range twin ({", ".join(ignored)})')

    words = S.words_of(name)
    motion = S.motion_of(words)
    directions = {S.direction_of(m, a, b) for m, (a, b) in sweeps.items()}
    if motion:
        check.expect(bool(sweeps), f'{name}: named for a sweep, but no knob sweeps audibly')
    if motion in ('up', 'down'):
        check.expect(directions == {motion}, f'{name}: named to go {motion}, sweeps go {sorted(directions)}')
    if S.wants_soft_motion(words):
        check.expect(bool(sweeps) or bool(S.SELF_MOVING & set(on)), f'{name}: named for movement, nothing moves')

    if 'fade' in on:
        a, b = values['fadeVol'], values['fadeVolRange']
        check.expect('fade' in sweeps and max(a, b) >= NEAR_UNITY, f'{name}: the fade does not fade ({a} to {b} dB)')
    if 'sidechain' in on:
        check.expect(min(values['sidechainVol'], values['sidechainVolRange']) >= NEAR_UNITY,
                     f'{name}: the sidechain attenuates instead of ducking')
    if 'gate' in on:
        check.expect(max(values['gateThreshold'], values['gateThresholdRange']) <= GATE_OPENS_BELOW,
                     f'{name}: the gate stays shut on ordinary program material')


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(P.ROOT, 'source', 'resources', 'presets')
    table = P.by_id()
    ids = sorted(pid for pid in table if pid != 'currentPresetIndex')
    expected_names = [n for n in open(os.path.join(HERE, 'names.txt'), encoding='utf-8').read().splitlines() if n]
    check = Checker()

    files = sorted((f for f in os.listdir(folder) if f.endswith('.trlp')), key=lambda f: int(f.split('-')[0]))
    names = [f[:-5] for f in files]
    check.expect(len(names) == 250, f'{len(names)} presets')
    check.expect(names == expected_names, 'names differ from the list')
    check.expect(names[:1] == ['1-Classic Eighths'] and names[-1:] == ['250-Layered Pattern'], 'first/last names')
    check.expect('16-Gate Eigth Groove' in names, 'entry 16 name')

    pages, modules_on = collections.Counter(), collections.Counter()
    refresh_follow = sweeps = 0
    texts, values_of = {}, {}
    total = 0
    for number, name in enumerate(names, start=1):
        raw = open(os.path.join(folder, name + '.trlp'), 'rb').read()
        total += len(raw)
        check.expect(12319 <= len(raw) <= 14543, f'{name}: {len(raw)} bytes')
        text = raw.decode('utf-8')
        texts[name] = text
        pairs = layout(number, text, check, name)
        if pairs is None:
            continue
        if 78 <= number <= 110:
            check.expect(pairs[-1] == ('currentPresetIndex', '-1.0'), f'{name}: currentPresetIndex line')
            pairs = pairs[:-1]
        check.expect([p for p, _ in pairs] == ids, f'{name}: the 277 IDs in order')
        texts_by_id = dict(pairs)
        values = {}
        for pid, value in pairs:
            try:
                number_value = float(value)
            except ValueError:
                check.expect(False, f'{name}: {pid}={value!r} is not a number')
                continue
            check.expect(value == tree_text(number_value) or (number > 110 and SHORT.fullmatch(value) is not None),
                         f'{name}: {pid}={value} is not spelled as the parameter tree spells it')
            param = table[pid]
            check.expect(param.minimum <= number_value <= param.maximum or (value == TINY and is_io(pid)),
                         f'{name}: {pid}={value} out of range')
            values[pid] = f32(number_value)
        values_of[name] = values

        io_text = TINY if number <= 110 else '0.0'
        check.expect(all(texts_by_id[p] == io_text for p in ids if is_io(p)), f'{name}: gains not {io_text}')
        check.expect(texts_by_id['refreshSync'] == '1.0' and texts_by_id['refreshTimeFree'] == '500.0', f'{name}: refresh')
        check.expect(texts_by_id['stutterSync'] == ('0.0' if name in FREE_TIME else '1.0'), f'{name}: stutterSync')
        check.expect(texts_by_id['mix'] == ('90.0' if number == 57 else '100.0'), f'{name}: mix')
        pages[values['pageNum']] += 1

        on = [m for m in P.MODULES if values[m + 'Mix'] > 0]
        modules_on[len(on)] += 1
        follows = [values[m + 'Follow'] for m in P.MODULES]
        check.expect(all(f in (0.0, 1.0) for f in follows), f'{name}: Follow other than Stutter/Refresh')
        refresh_follow += any(f == 1.0 for f in follows)
        sweeps += any(values[p] != values[table[p].twin_of] for p in ids if table[p].twin_of)
        for module in P.MODULES:
            if module not in on:
                for pid in P.watched(module, table):
                    check.expect(values[pid] == f32(table[pid].default) or (number <= 110 and is_io(pid)),
                                 f'{name}: {pid} moved while {module} is off')

    check.expect(3.2e6 < total < 3.4e6, f'{total} bytes in all')
    check.expect(len(set(texts.values())) == len(texts), 'two entries share a text')
    check.expect(dict(pages) == PAGES, f'pages {dict(sorted(pages.items()))}')
    check.expect(dict(modules_on) == MODULES_ON, f'modules on {dict(sorted(modules_on.items()))}')
    check.expect(refresh_follow == WITH_REFRESH_FOLLOW, f'{refresh_follow} entries with Refresh follow')
    check.expect(sweeps == WITH_SWEEP, f'{sweeps} entries with a sweep')

    for name, expected in SAMPLES.items():
        values = values_of.get(name, {})
        differing = {p: v for p, v in values.items()
                     if v != f32(table[p].default) and not (is_io(p) and abs(v) < 1e-6)}
        check.expect(differing == {p: f32(v) for p, v in expected.items()}, f'{name}: sample values {differing}')

    # The sample entries' values are fixed by the library's description, "174-Stable Delay Spin"
    # without a movement among them.
    for name, values in values_of.items():
        if name not in SAMPLES:
            check_sound(name, values, table, check)

    a, b = '112-Clean Short Stutter', '113-Clean Quarter Stutter'
    check.expect(values_of.get(a) == values_of.get(b), f'{a} and {b} values differ')
    check.expect(texts.get(a) != texts.get(b), f'{a} and {b} texts are equal')

    for failure in check.failures:
        print('FAIL', failure)
    print(f'{len(names)} presets, {total} bytes, {len(check.failures)} failures')
    return 1 if check.failures else 0


if __name__ == '__main__':
    sys.exit(main())
