#!/usr/bin/env python3
"""Derives one recipe per factory preset from its name (tools/presets/names.txt) and writes
tools/presets/recipes.json, which generate_presets.py turns into the preset texts.

What a name says becomes the recipe: the modules it names, triplet, dotted or eighth timing,
a sweep (Range twins unequal to their knobs) for words of movement, Refresh follow for
"Cycles". Where the library's overall counts (pages, modules per preset, presets with Refresh
follow or a sweep) need more than the names say, a fixed-seed random choice decides, so the
output is the same on every run."""

import json
import os
import random
import re
import sys

import parameters as P

SEED = 20240611
HERE = os.path.dirname(os.path.abspath(__file__))

# Words that name a module outright.
STRONG = {
    'gate': 'gate', 'gated': 'gate', 'sidechain': 'sidechain', 'fade': 'fade',
    'lp': 'lopass', 'lowpass': 'lopass', 'hp': 'hipass', 'highpass': 'hipass', 'phone': 'telephone',
    'saturation': 'saturation', 'distortion': 'distortion', 'distort': 'distortion', 'distorted': 'distortion',
    'exciter': 'exciter', 'bitcrush': 'bitcrusher', 'vinyl': 'vinyl', 'vibrato': 'vibrato', 'tremolo': 'tremolo',
    'tape': 'tapesim', 'chorus': 'chorus', 'flanger': 'flanger', 'phaser': 'phaser', 'delay': 'delay',
    'reverb': 'reverb', 'dirt': 'distortion',
}
# Words that suggest a module; a "Clean" preset ignores them.
WEAK = {
    'filter': 'lopass', 'thinner': 'hipass', 'thin': 'hipass', 'analog': 'saturation', 'driven': 'saturation',
    'warm': 'saturation', 'drive': 'distortion', 'destroyer': 'distortion',
    'trash': 'distortion', 'harsh': 'distortion', 'aggressive': 'distortion', 'screaming': 'distortion',
    'air': 'exciter', 'airness': 'exciter', 'presence': 'exciter', 'shiny': 'exciter', 'brighter': 'exciter',
    'uplifting': 'exciter', 'bit': 'bitcrusher', 'crushed': 'bitcrusher', 'metallic': 'bitcrusher',
    'robotic': 'bitcrusher', 'robot': 'bitcrusher', 'bot': 'bitcrusher', 'radio': 'lofi', 'broken': 'lofi',
    'old': 'lofi', 'vintage': 'vinyl', 'space': 'reverb', 'room': 'reverb', 'far': 'reverb', 'wide': 'spread',
}
MULTI = {'complex', 'mixed', 'layered'}
SWEEP = {'sweep', 'sweeps', 'riser', 'risers', 'swells', 'builds', 'glide', 'slide', 'drift', 'drops', 'pull',
         'push', 'twist', 'twisted', 'wash', 'flow', 'waves', 'spin', 'roll', 'uplifting', 'gradual', 'dirt'}
# Modules that join a named one when a preset needs more, by what the name suggests.
COMPANIONS = {
    'wash': 'reverb', 'waves': 'reverb', 'dreams': 'reverb', 'space': 'reverb', 'bliss': 'reverb',
    'bounce': 'delay', 'echo': 'delay', 'spin': 'phaser', 'drift': 'flanger', 'twist': 'flanger',
    'riser': 'hipass', 'builds': 'hipass', 'drops': 'lopass', 'pull': 'lopass', 'push': 'saturation',
    'signals': 'bitcrusher', 'pattern': 'gate', 'mysteries': 'chorus',
}
FALLBACK_COMPANIONS = ['reverb', 'delay', 'lopass', 'hipass', 'saturation', 'chorus', 'spread', 'compressor',
                       'limiter', 'deesser', 'tremolo', 'vinyl', 'lofi', 'phaser', 'exciter']

PAGE_COUNTS = {1: 172, 2: 27, 3: 27, 4: 9, 5: 1, 6: 5, 7: 7, 8: 2}
MODULE_COUNTS = {0: 29, 1: 131, 2: 66, 3: 13, 4: 7, 5: 4}
REFRESH_FOLLOW_COUNT = 43
SWEEP_COUNT = 117
FREE_STUTTER = {2: 83, 8: 31, 9: 47}          # entry number -> stutter time in ms
MIX = {57: 90}

# Entries whose every setting is fixed: values that differ from the defaults, by parameter ID.
EXACT = {
    1: {'stutterTimeBpm': 13, 'refreshTimeBpm': 16},
    12: {'gateMix': 100, 'gateMixRange': 100, 'gateThreshold': -12, 'gateThresholdRange': -12, 'stutterTimeBpm': 13},
    41: {'stutterTimeBpm': 21, 'refreshTimeBpm': 21, 'lopassMix': 100, 'lopassMixRange': 100,
         'lopassFreq': 20, 'lopassFreqRange': 2715.35546875, 'hipassMix': 100, 'hipassMixRange': 100,
         'hipassFreq': 200, 'hipassFreqRange': 200, 'pageNum': 2},
    81: {'distortionDrive': 50, 'distortionDriveRange': 50, 'distortionMix': 50, 'distortionMixRange': 50,
         'stutterTimeBpm': 13, 'pageNum': 3},
    101: {'bitcrusherBit': 4, 'bitcrusherBitRange': 4, 'bitcrusherMix': 50, 'bitcrusherMixRange': 50,
          'refreshTimeBpm': 21, 'pageNum': 4},
    111: {'stutterTimeBpm': 18, 'refreshTimeBpm': 18},
    174: {'delayTime': '394.4', 'delayTimeRange': '394.4', 'delayFeedback': '0.54', 'delayFeedbackRange': '0.54',
          'delayMix': '36.19', 'delayMixRange': '36.19', 'stutterTimeBpm': 5, 'refreshTimeBpm': 13},
    250: {'lopassFreq': '1329.28', 'lopassFreqRange': '4986.11', 'lopassMix': '83.87', 'lopassMixRange': '83.87',
          'saturationDrive': '26.09', 'saturationDriveRange': '26.09', 'saturationMix': '56.86',
          'saturationMixRange': '56.86', 'vinylAge': '57.24', 'vinylAgeRange': '57.24', 'vinylMix': '18.19',
          'vinylMixRange': '18.19', 'stutterTimeBpm': 13, 'refreshTimeBpm': 13},
}
# Entry 113 repeats entry 112's settings (written out in another number form).
SAME_VALUES = {113: 112}

TRIPLETS = [9, 12, 15]
DOTTED = [8, 11, 14, 17]
STRAIGHT = [7, 10, 13, 16]
# Quarter-note lengths of the 23 divisions, to keep a cycle longer than its slice.
LENGTHS = [1/48, 1/32, 3/64, 1/24, 1/16, 3/32, 1/12, 1/8, 3/16, 1/6, 1/4, 3/8, 1/3, 1/2, 3/4, 2/3, 1, 3/2,
           4/3, 2, 3, 4, 8]


def words_of(name):
    return [w.lower() for w in re.findall(r'[A-Za-z]+', name.split('-', 1)[1])]


def named_modules(words):
    clean = 'clean' in words
    found = []
    for w in words:
        module = STRONG.get(w) or (None if clean else WEAK.get(w))
        if module and module not in found:
            found.append(module)
    return found


def page_of(module):
    return P.MODULES.index(module) // 3 + 1


def timing(words, rng):
    if 'triplet' in words or 'triplets' in words or 'triple' in words:
        stutter = rng.choice(TRIPLETS)
    elif 'dotted' in words:
        stutter = rng.choice(DOTTED)
    elif 'eighth' in words or 'eighths' in words or 'eigth' in words:
        stutter = 13
    elif 'quarter' in words:
        stutter = 16
    elif 'long' in words:
        stutter = rng.choice([16, 19])
    elif {'short', 'quick', 'tight', 'speedy', 'glitchy', 'glitch', 'sharp'} & set(words):
        stutter = rng.choice([4, 7, 10])
    else:
        stutter = rng.choice(STRAIGHT + [11, 14])
    longer = [i for i in range(23) if LENGTHS[i] > LENGTHS[stutter] and LENGTHS[i] <= 8 * LENGTHS[stutter]
              and i % 3 != 2]
    refresh = rng.choice(longer) if longer else 21
    return stutter, refresh


def derive(names):
    rng = random.Random(SEED)
    recipes = []
    for index, name in enumerate(names):
        number = index + 1
        words = words_of(name)
        stutter, refresh = timing(words, rng)
        recipes.append({
            'name': name,
            'modules': named_modules(words),
            'stutter': stutter,
            'refresh': refresh,
            'refreshFollow': [],
            'sweep': bool(SWEEP & set(words)),
            'page': 1,
            '_words': words,
        })
        if number in FREE_STUTTER:
            recipes[-1]['freeStutterMs'] = FREE_STUTTER[number]
        if number in MIX:
            recipes[-1]['mix'] = MIX[number]

    free = [i for i in range(len(recipes)) if i + 1 not in EXACT and i + 1 not in SAME_VALUES]

    # Modules per preset: rank by what the names ask for, hand out the counts from the top.
    for number, values in EXACT.items():
        r = recipes[number - 1]
        r['modules'] = [m for m in P.MODULES if values.get(m + 'Mix', 0) not in (0, '0')]
        r['exact'] = values
        r['stutter'], r['refresh'] = values.get('stutterTimeBpm', 14), values.get('refreshTimeBpm', 16)
        r['sweep'] = any(k.endswith('Range') and values[k] != values.get(k[:-5]) for k in values)
        r['page'] = values.get('pageNum', 1)
    remaining = dict(MODULE_COUNTS)
    for number in list(EXACT) + list(SAME_VALUES):
        remaining[len(recipes[number - 1]['modules'])] -= 1
    shuffled = free[:]
    rng.shuffle(shuffled)
    def wish(i):
        words = set(recipes[i]['_words'])
        return (-(5 if MULTI & words else len(recipes[i]['modules'])), not (words & set(STRONG)))
    order = sorted(shuffled, key=wish)
    targets = [count for count in sorted(remaining, reverse=True) for _ in range(remaining[count])]
    for i, count in zip(order, targets):
        r = recipes[i]
        if count == 0:
            r['modules'] = []
            continue
        extra = [COMPANIONS[w] for w in r['_words'] if w in COMPANIONS] + rng.sample(FALLBACK_COMPANIONS, len(FALLBACK_COMPANIONS))
        for module in extra:
            if len(r['modules']) >= count:
                break
            if module not in r['modules']:
                r['modules'].append(module)
        del r['modules'][count:]
    for number, source in SAME_VALUES.items():
        recipes[number - 1]['modules'] = list(recipes[source - 1]['modules'])

    # Refresh follow: every "Cycles" preset, then a fixed-seed draw among the others with modules.
    cycles = [i for i in free if 'cycles' in recipes[i]['_words'] and recipes[i]['modules']]
    others = [i for i in free if i not in cycles and recipes[i]['modules'] and i + 1 not in SAME_VALUES]
    for i in cycles:
        recipes[i]['refreshFollow'] = list(recipes[i]['modules'])
    for i in rng.sample(others, REFRESH_FOLLOW_COUNT - len(cycles)):
        recipes[i]['refreshFollow'] = [rng.choice(recipes[i]['modules'])]

    # Sweeps: what the names ask for, trimmed or topped up to the library's count.
    for i in free:
        recipes[i]['sweep'] = recipes[i]['sweep'] and bool(recipes[i]['modules'])
    have = sum(r['sweep'] for r in recipes)
    candidates = [i for i in free if recipes[i]['modules'] and not recipes[i]['sweep']]
    named_sweeps = [i for i in free if recipes[i]['sweep']]
    if have < SWEEP_COUNT:
        for i in rng.sample(candidates, SWEEP_COUNT - have):
            recipes[i]['sweep'] = True
    elif have > SWEEP_COUNT:
        for i in rng.sample(named_sweeps, have - SWEEP_COUNT):
            recipes[i]['sweep'] = False

    # Pages: the hand-made first 110 show their first module's page; the library's counts
    # are then met by moving presets between pages, preferring those with a module there.
    for i in free:
        if i < 110 and recipes[i]['modules']:
            recipes[i]['page'] = page_of(recipes[i]['modules'][0])
    for page in sorted(PAGE_COUNTS, reverse=True):
        if page == 1:
            continue
        on_page = [i for i in free if recipes[i]['page'] == page]
        want = PAGE_COUNTS[page] - sum(1 for n in EXACT if EXACT[n].get('pageNum', 1) == page)
        if len(on_page) > want:
            for i in on_page[want:]:
                recipes[i]['page'] = 1
        else:
            pool = [i for i in free if recipes[i]['page'] == 1 and any(page_of(m) == page for m in recipes[i]['modules'])]
            pool += [i for i in free if recipes[i]['page'] == 1 and i not in pool]
            for i in pool[:want - len(on_page)]:
                recipes[i]['page'] = page

    # Presets without modules differ only in timing: keep each one's timing its own.
    seen = set()
    for i, r in enumerate(recipes):
        key = (r['stutter'], r['refresh'], r.get('freeStutterMs'), i < 110)
        while not r['modules'] and i in free and key in seen:
            r['stutter'], r['refresh'] = timing(r['_words'], rng)
            key = (r['stutter'], r['refresh'], r.get('freeStutterMs'), i < 110)
        seen.add(key)

    for r in recipes:
        del r['_words']
    for number, source in SAME_VALUES.items():
        copy = dict(recipes[source - 1])
        copy['name'] = recipes[number - 1]['name']
        copy['sameValuesAs'] = source
        recipes[number - 1] = copy
    return recipes


def main():
    names = [n for n in open(os.path.join(HERE, 'names.txt'), encoding='utf-8').read().splitlines() if n]
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, 'recipes.json')
    recipes = derive(names)
    with open(out, 'w', encoding='utf-8', newline='\n') as f:
        f.write('[\n' + ',\n'.join(json.dumps(r, sort_keys=True) for r in recipes) + '\n]\n')


if __name__ == '__main__':
    main()
