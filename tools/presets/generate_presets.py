#!/usr/bin/env python3
"""Writes the 250 factory preset texts from tools/presets/recipes.json.

    generate_presets.py [OUTPUT_DIR]     default: source/resources/presets

Each preset becomes "<name>.trlp", a parameter document with the 277 parameters other than
"currentPresetIndex" in ascending ID order. Entries 1-77 use the user preset file layout,
78-110 add "currentPresetIndex" last, 111-250 use the short header and no final line end.
Values for the modules a recipe switches on are drawn from a generator seeded per preset, within
ranges that suit drums at about -20 dBFS RMS; a swept module's knob moves audibly in the
direction the recipe names (sound_rules.py)."""

import json
import math
import os
import random
import sys

import parameters as P
import sound_rules as S
from derive_recipes import named_modules
from number_text import float32, tree_text

SEED = 7319
HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUTPUT = os.path.join(P.ROOT, 'source', 'resources', 'presets')
TINY = '-5.364418029785156e-7'   # what the hand-made presets hold for their unity gains

# Where a switched-on module's own knobs sound useful on drums at about -20 dBFS RMS: (low, high)
# in the knob's unit. Gates open on ordinary program material, the sidechain stays near unity
# and lets its shape duck, filters and the phone band leave the loop audible.
ON_RANGES = {
    'gateThreshold': (-42, -24), 'gateAttack': (1, 8), 'gateRelease': (20, 150),
    'sidechainVol': (-2, 0),
    'lopassFreq': (400, 6000), 'lopassQ': (0.5, 3), 'lopassSlope': (0, 3),
    'hipassFreq': (150, 1500), 'hipassQ': (0.5, 3), 'hipassSlope': (0, 3),
    'telephonePeak': (30, 90), 'saturationDrive': (25, 80), 'saturationWarmth': (30, 80),
    'distortionDrive': (20, 80), 'distortionTone': (30, 80), 'exciterFreq': (2500, 9000), 'exciterAmt': (30, 90),
    'bitcrusherBit': (4, 10), 'lofiDegrade': (30, 85), 'vinylAge': (20, 70),
    'vibratoRate': (0.5, 6), 'vibratoDepth': (20, 70), 'tremoloSpeed': (1, 12), 'tremoloDepth': (30, 80),
    'tapesimWow': (15, 70), 'tapesimFlutter': (10, 60), 'chorusDepth': (25, 80), 'chorusRate': (0.2, 3),
    'flangerDepth': (30, 90), 'flangerRate': (0.1, 2), 'flangerFeedback': (-0.7, 0.7),
    'phaserDepth': (40, 95), 'phaserRate': (0.1, 2), 'phaserOrder': (1, 5),
    'deesserFreq': (4000, 9000), 'deesserThreshold': (-35, -15),
    'delayTime': (60, 750), 'delayFeedback': (0.15, 0.6), 'reverbTail': (0.8, 6), 'reverbPreDelay': (0, 40),
    'reverbDiffuse': (40, 95), 'spreadWidth': (30, 90), 'compressorThreshold': (-30, -8), 'compressorRatio': (2, 8),
    'compressorAttack': (1, 30), 'compressorRelease': (30, 300), 'limiterThreshold': (-12, -2),
    'limiterRelease': (5, 60),
}
# Mix of a module the name asks for; a companion's mix colours the named sound and does not bury it.
NAMED_MIX = {
    'gate': (100, 100), 'fade': (100, 100), 'sidechain': (60, 100), 'lopass': (80, 100), 'hipass': (80, 100),
    'telephone': (55, 85), 'exciter': (30, 80), 'vinyl': (40, 80), 'chorus': (50, 90), 'delay': (25, 50),
    'reverb': (60, 75), 'limiter': (80, 100),
}
COMPANION_MIX = {
    'gate': (70, 100), 'lopass': (70, 100), 'hipass': (70, 100), 'reverb': (50, 65), 'delay': (15, 35),
    'chorus': (30, 60), 'spread': (30, 70), 'exciter': (20, 50), 'vinyl': (20, 50),
}
# Where a sweep's knob travels, (low, high). A Mix starts above 0, so the module stays on.
SWEEP_SPANS = {
    'gateThreshold': (-54, -14), 'sidechainMix': (20, 100), 'lopassFreq': (200, 14000), 'hipassFreq': (90, 5000),
    'saturationDrive': (5, 95), 'distortionDrive': (5, 95), 'exciterMix': (10, 100), 'bitcrusherBit': (3, 14),
    'lofiDegrade': (0, 90), 'vinylAge': (5, 95), 'vibratoDepth': (5, 90), 'tremoloSpeed': (0.5, 16),
    'tapesimWow': (5, 95), 'deesserMix': (10, 100), 'delayMix': (5, 70), 'reverbMix': (25, 90),
    'compressorThreshold': (-40, -6), 'limiterThreshold': (-20, -1),
}
FADE_LOUD_END = (-2, 0)      # a fade sweeps from near unity ...
FADE_DEPTH = (15, 27)        # ... by this many dB, into or out of the slice or cycle
# Knobs that say how much of the effect there is, which the name's adjectives push down or up.
AMOUNTS = {'Drive', 'Depth', 'Degrade', 'Age', 'Wow', 'Flutter', 'Peak', 'Width', 'Mix'}
GENTLE = {'subtle', 'gentle', 'light', 'soft', 'tasteful', 'smooth'}
HEAVY = {'hard', 'heavy', 'harsh', 'max', 'deep', 'screaming', 'wild', 'thick', 'destroyer', 'aggressive'}
# Knobs that make the sound darker when turned down, which the name's colour words lean.
TONES = {'lopassFreq', 'distortionTone', 'reverbDiffuse'}
DARK = {'dark', 'warm', 'thick'}
BRIGHT = {'shiny', 'brighter', 'cold', 'air', 'airness'}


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
    """Draws knob values: round, short numbers for the hand-made first 110, two decimals after.
    A gentle name draws amounts from the lower part of their range, a heavy one from the upper;
    a dark name draws its tone knobs low, a bright one high."""

    def __init__(self, rng, hand_made, words):
        self.rng = rng
        self.hand_made = hand_made
        self.leaning = -1 if GENTLE & set(words) else (1 if HEAVY & set(words) else 0)
        self.colour = -1 if DARK & set(words) else (1 if BRIGHT & set(words) else 0)

    def rounded(self, param, x, span):
        if param.step == 1:
            return float(round(x))
        if self.hand_made:
            grain = 0.25 if span <= 4 else 1.0
            return param.clamp(round(x / grain) * grain)
        return param.clamp(round(x, 2))

    def rounded_freq(self, hz):
        return float(round(hz)) if self.hand_made else round(hz, 2)

    @staticmethod
    def lean(u, towards):
        """u in 0..1 moved into the lower (towards < 0) or upper part of its range."""
        return 0.6 * u if towards < 0 else 0.4 + 0.6 * u

    def value(self, param, low=None, high=None):
        lo, hi = ON_RANGES.get(param.id, (param.minimum, param.maximum)) if low is None else (low, high)
        u = self.rng.random()
        if self.leaning and (param.word in AMOUNTS or param.word == 'Bit'):
            u = self.lean(u, self.leaning)
            u = 1 - u if param.word == 'Bit' else u     # fewer bits crush harder
        if self.colour and param.id in TONES:
            u = self.lean(u, self.colour)
        return self.rounded(param, lo + u * (hi - lo), hi - lo)

    def mix(self, param, named):
        low, high = (NAMED_MIX if named else COMPANION_MIX).get(param.module, (50, 100) if named else (40, 80))
        if named and high == 100 and self.leaning >= 0 and self.rng.random() < 0.4:
            return 100.0
        return self.value(param, low, high)

    def sweep(self, param, direction):
        """(value, Range value) of an audible sweep of the knob in the direction ('up', 'down' or
        'either'), up meaning brighter, louder, wetter or more of the effect."""
        if param.module == 'fade':
            loud = self.value(param, *FADE_LOUD_END)
            ends = (self.rounded(param, loud - self.rng.uniform(*FADE_DEPTH), 60), loud)
        else:
            lo, hi = SWEEP_SPANS.get(param.id, (param.minimum, param.maximum))
            for _ in range(100):
                if param.word == 'Freq':
                    octaves = self.rng.uniform(2.0, min(4.0, math.log2(hi / lo)))
                    start = lo * 2 ** self.rng.uniform(0, math.log2(hi / lo) - octaves)
                    low, high = start, start * 2 ** octaves
                else:
                    size = (hi - lo) * self.rng.uniform(0.45, 0.8)
                    start = self.rng.uniform(lo, hi - size)
                    low, high = start, start + size
                ends = (self.rounded(param, low, hi - lo), self.rounded(param, high, hi - lo))
                if S.is_audible(param, *ends):
                    break
        if direction == 'either':
            direction = self.rng.choice(['up', 'down'])
        rising = (direction == 'up') == (S.SWEEP_KNOB[param.module][1] > 0)
        return ends if rising else ends[::-1]


def preset_values(recipe, number, table):
    """Parameter ID -> value (a number, or a text kept exactly) for one recipe."""
    values = {p.id: p.default for p in table.values() if p.id != 'currentPresetIndex'}
    if 'exact' in recipe:
        values.update(recipe['exact'])
        return values

    source = recipe.get('sameValuesAs', number)
    words = S.words_of(recipe['name'])
    rng = random.Random(SEED * 1000 + source)
    draw = Drawer(rng, kind_of(source) < 3, words)
    values['pageNum'] = recipe['page']
    values['stutterTimeBpm'] = recipe['stutter']
    values['refreshTimeBpm'] = recipe['refresh']
    if 'freeStutterMs' in recipe:
        values['stutterSync'] = 0
        values['stutterTimeFree'] = recipe['freeStutterMs']
    if 'mix' in recipe:
        values['mix'] = recipe['mix']

    named = named_modules(words)
    for module in recipe['modules']:
        values[module + 'Mix'] = draw.mix(table[module + 'Mix'], module in named)
        for param in P.own_parameters(module, table):
            values[param.id] = draw.value(param)
        if module in recipe['refreshFollow']:
            values[module + 'Follow'] = 1
    for param in table.values():
        if param.twin_of:
            values[param.id] = values[param.twin_of]
    for module, direction in sorted(recipe['sweep'].items()):
        knob = S.sweep_knob(module)
        values[knob], values[knob + 'Range'] = draw.sweep(table[knob], direction)
        if module == 'fade' and values[knob] < values[knob + 'Range'] and values['fadeCurve'] == 1:
            values['fadeCurve'] = 2.0     # a quadratic fade-in would hold the slice near silence
    keep_band_open(values, recipe, draw)
    return values


def keep_band_open(values, recipe, draw):
    """With both filters on, the low-pass stays two octaves above the high-pass all through their
    sweeps, so that they never close the band between them. The filter that does not carry the
    name's sweep moves out of the way."""
    if not {'lopass', 'hipass'} <= set(recipe['modules']):
        return
    lowest_lp = min(values['lopassFreq'], values['lopassFreqRange'])
    highest_hp = max(values['hipassFreq'], values['hipassFreqRange'])
    if lowest_lp >= 4 * highest_hp:
        return
    if 'hipass' in recipe['sweep'] and 'lopass' not in recipe['sweep']:
        values['lopassFreq'] = values['lopassFreqRange'] = draw.rounded_freq(min(18000, 4 * highest_hp))
    else:
        scale = lowest_lp / (4 * highest_hp)
        for pid in ('hipassFreq', 'hipassFreqRange'):
            values[pid] = draw.rounded_freq(max(20, values[pid] * scale))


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
