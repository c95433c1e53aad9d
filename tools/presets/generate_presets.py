#!/usr/bin/env python3
"""Writes the 250 factory preset texts from tools/presets/recipes.json.

    generate_presets.py [OUTPUT_DIR]     default: source/resources/presets

Each preset becomes "<name>.trlp", a parameter document with the 277 parameters other than
"currentPresetIndex" in ascending ID order. Entries 1-77 use the user preset file layout,
78-110 add "currentPresetIndex" last, 111-250 use the short header and no final line end.
Values for the modules a recipe switches on are drawn from a generator seeded per preset."""

import json
import os
import random
import sys

import parameters as P
from number_text import float32, tree_text

SEED = 7319
HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUTPUT = os.path.join(P.ROOT, 'source', 'resources', 'presets')
TINY = '-5.364418029785156e-7'   # what the hand-made presets hold for their unity gains

# Where a switched-on module's own knobs sound useful: (low, high) in the knob's unit.
ON_RANGES = {
    'gateThreshold': (-40, -8), 'gateAttack': (1, 10), 'gateRelease': (20, 200),
    'sidechainVol': (-40, -6), 'fadeVol': (-40, -6),
    'lopassFreq': (300, 6000), 'lopassQ': (0.5, 4), 'lopassSlope': (0, 2),
    'hipassFreq': (150, 3000), 'hipassQ': (0.5, 4), 'hipassSlope': (0, 2),
    'telephonePeak': (30, 90), 'saturationDrive': (20, 80), 'saturationWarmth': (30, 80),
    'distortionDrive': (20, 80), 'distortionTone': (30, 80), 'exciterFreq': (2000, 12000), 'exciterAmt': (30, 90),
    'bitcrusherBit': (3, 10), 'lofiDegrade': (20, 80), 'vinylAge': (20, 90),
    'vibratoRate': (0.5, 6), 'vibratoDepth': (20, 80), 'tremoloSpeed': (1, 12), 'tremoloDepth': (30, 90),
    'tapesimWow': (10, 70), 'tapesimFlutter': (10, 70), 'chorusDepth': (20, 80), 'chorusRate': (0.2, 3),
    'flangerDepth': (20, 80), 'flangerRate': (0.2, 4), 'flangerFeedback': (-0.75, 0.75),
    'phaserDepth': (20, 80), 'phaserRate': (0.2, 4), 'phaserOrder': (1, 5),
    'deesserFreq': (3000, 9000), 'deesserThreshold': (-40, -10),
    'delayTime': (60, 750), 'delayFeedback': (0.1, 0.7), 'reverbTail': (0.5, 6), 'reverbPreDelay': (0, 60),
    'reverbDiffuse': (40, 95), 'spreadWidth': (0, 90), 'compressorThreshold': (-30, -6), 'compressorRatio': (2, 10),
    'compressorAttack': (1, 30), 'compressorRelease': (30, 300), 'limiterThreshold': (-12, -1),
    'limiterRelease': (5, 60),
}


def short_text(x):
    """A value with at most two decimals as its shortest decimal ("83.87", "0.3"); any other
    value as the parameter tree writes it."""
    x = float(x)
    if x == int(x):
        return '%d.0' % int(x)
    text = repr(x)
    return text if 'e' not in text and len(text.split('.')[1]) <= 2 else tree_text(x)


def kind_of(number):
    return 1 if number <= 77 else (2 if number <= 110 else 3)


class Drawer:
    """Draws knob values: round, short numbers for the hand-made first 110, two decimals after."""

    def __init__(self, rng, hand_made):
        self.rng = rng
        self.hand_made = hand_made

    def value(self, param, low=None, high=None):
        lo, hi = ON_RANGES.get(param.id, (param.minimum, param.maximum)) if low is None else (low, high)
        x = self.rng.uniform(lo, hi)
        if param.step == 1:
            return float(round(x))
        if self.hand_made:
            grain = 0.25 if hi - lo <= 4 else 1.0
            return param.clamp(round(x / grain) * grain)
        return param.clamp(round(x, 2))

    def other_than(self, param, current):
        for _ in range(100):
            x = self.value(param)
            if float32(x) != float32(current):
                return x
        return param.minimum if current != param.minimum else param.maximum


def preset_values(recipe, number, table):
    """Parameter ID -> value (a number, or a text kept exactly) for one recipe."""
    values = {p.id: p.default for p in table.values() if p.id != 'currentPresetIndex'}
    if 'exact' in recipe:
        values.update(recipe['exact'])
        return values

    rng = random.Random(SEED * 1000 + recipe.get('sameValuesAs', number))
    draw = Drawer(rng, kind_of(recipe.get('sameValuesAs', number)) < 3)
    values['pageNum'] = recipe['page']
    values['stutterTimeBpm'] = recipe['stutter']
    values['refreshTimeBpm'] = recipe['refresh']
    if 'freeStutterMs' in recipe:
        values['stutterSync'] = 0
        values['stutterTimeFree'] = recipe['freeStutterMs']
    if 'mix' in recipe:
        values['mix'] = recipe['mix']

    for module in recipe['modules']:
        mix = table[module + 'Mix']
        values[mix.id] = draw.value(mix, 100, 100) if rng.random() < 0.4 else draw.value(mix, 30, 100)
        for param in P.own_parameters(module, table):
            values[param.id] = draw.value(param)
        if module in recipe['refreshFollow']:
            values[module + 'Follow'] = 1
    for param in table.values():
        if param.twin_of:
            values[param.id] = values[param.twin_of]

    if recipe['sweep']:
        swept = recipe['modules'][:1] + [m for m in recipe['modules'][1:] if rng.random() < 0.3]
        for module in swept:
            first = P.own_parameters(module, table)[0]
            values[first.id + 'Range'] = draw.other_than(first, values[first.id])
    return values


def preset_text(recipe, number, table, short_defaults=False):
    kind = kind_of(number)
    values = preset_values(recipe, number, table)
    lines = []
    for pid in sorted(values):
        param, value = table[pid], values[pid]
        if isinstance(value, str):
            text = value
        elif kind < 3 and (pid in ('input', 'output') or param.word.startswith(('Input', 'Output'))):
            text = TINY
        elif kind == 3 and not short_defaults and float32(value) == float32(param.default):
            text = tree_text(value)
        elif kind == 3:
            text = short_text(value)
        else:
            text = tree_text(value)
        lines.append('  <PARAM id="%s" value="%s"/>' % (pid, text))
    if kind == 2:
        lines.append('  <PARAM id="currentPresetIndex" value="-1.0"/>')
    if kind < 3:
        return '<?xml version="1.0" encoding="UTF-8"?>\r\n\r\n<PARAMETERS>\r\n' + '\r\n'.join(lines) + '\r\n</PARAMETERS>\r\n'
    return '<?xml version="1.0" ?>\r\n<PARAMETERS>\r\n' + '\r\n'.join(lines) + '\r\n</PARAMETERS>'


def generate(output_dir):
    table = P.by_id()
    recipes = json.load(open(os.path.join(HERE, 'recipes.json'), encoding='utf-8'))
    assert len(recipes) == 250
    os.makedirs(output_dir, exist_ok=True)
    for old in os.listdir(output_dir):
        if old.endswith('.trlp'):
            os.remove(os.path.join(output_dir, old))
    for index, recipe in enumerate(recipes):
        number = index + 1
        # A repeated preset spells its values differently, so no two texts are the same.
        text = preset_text(recipe, number, table, short_defaults='sameValuesAs' in recipe)
        with open(os.path.join(output_dir, recipe['name'] + '.trlp'), 'wb') as f:
            f.write(text.encode('utf-8'))


if __name__ == '__main__':
    generate(sys.argv[1] if len(sys.argv) > 1 else DEFAULT_OUTPUT)
