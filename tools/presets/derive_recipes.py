#!/usr/bin/env python3
"""Derives one recipe per factory preset from its name (tools/presets/names.txt) and writes
tools/presets/recipes.json, which generate_presets.py turns into the preset texts.

What a name says becomes the recipe: the modules it names, triplet, dotted or eighth timing,
the modules whose knob sweeps (Range twin unequal to its knob) and in which direction, for
words of movement (sound_rules.py), Refresh follow for "Cycles" and for slow movements. Where
the library's overall counts (pages, modules per preset, presets with Refresh follow or a
sweep) need more or less than the names say, fixed rules of priority and a fixed-seed random
choice decide, so the output is the same on every run."""

import json
import os
import random
import sys

import parameters as P
import sound_rules as S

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
# Modules that join a named one when a preset needs more, by what the name suggests.
COMPANIONS = {
    'wash': 'reverb', 'waves': 'reverb', 'dreams': 'reverb', 'space': 'reverb', 'bliss': 'reverb',
    'bounce': 'delay', 'echo': 'delay', 'spin': 'phaser', 'drift': 'flanger', 'twist': 'flanger',
    'riser': 'hipass', 'builds': 'hipass', 'drops': 'lopass', 'pull': 'lopass', 'push': 'saturation',
    'signals': 'bitcrusher', 'pattern': 'gate', 'mysteries': 'chorus',
}
# Where a soft word of movement ("Wash", "Pull") is best heard, first choice first.
SOFT_CARRIERS = ['lopass', 'hipass', 'reverb', 'delay']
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


def named_modules(words):
    clean = 'clean' in words
    found = []
    for w in words:
        module = STRONG.get(w) or (None if clean else WEAK.get(w))
        if module and module not in found:
            found.append(module)
    return found


def carrier(recipe):
    """The module whose sweep the name's word of movement is about. A word of direction or sweep
    goes to the last module named before it ("Gate + Reverb Riser": the reverb). A softer word
    ("Wash", "Drift") goes to a filter, a reverb or a delay where the preset has one, else to
    the first module named that would not move by itself."""
    words, modules = recipe['_words'], recipe['modules']
    if not modules:
        return None
    if S.motion_of(words):
        moving = [k + 1 for k in range(len(words)) if S.motion_of(words[k:k + 1]) or S.motion_of(words[k:k + 2])]
        named = [m for m in named_modules(words[:max(moving)]) if m in modules]
        return named[-1] if named else modules[0]
    named = [m for m in named_modules(words) + [COMPANIONS.get(w) for w in words] if m in modules]
    steady = [m for m in named if m not in S.SELF_MOVING] or named or modules
    return min(steady, key=lambda m: SOFT_CARRIERS.index(m) if m in SOFT_CARRIERS else len(SOFT_CARRIERS))


def sweep_plan(recipe):
    """Swept module -> 'up', 'down' or 'either': the carrier of the name's movement, a fade
    (which fades out unless the name says otherwise), and a module that joined for a word of
    direction ("Riser": the high-pass), in that direction."""
    words, modules = recipe['_words'], recipe['modules']
    motion = S.motion_of(words)
    plan = {carrier(recipe): motion or 'either'}
    if 'fade' in modules:
        plan['fade'] = motion if motion in ('up', 'down') else 'down'
    if motion in ('up', 'down'):
        plan.update({COMPANIONS[w]: motion for w in words if COMPANIONS.get(w) in modules})
    return plan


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
        words = S.words_of(name)
        stutter, refresh = timing(words, rng)
        recipes.append({
            'name': name,
            'modules': named_modules(words),
            'stutter': stutter,
            'refresh': refresh,
            'refreshFollow': [],
            'sweep': {},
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
        r['sweep'] = {m: S.direction_of(m, float(values[S.sweep_knob(m)]), float(values[S.sweep_knob(m) + 'Range']))
                      for m in r['modules'] if values.get(S.sweep_knob(m)) != values.get(S.sweep_knob(m) + 'Range')}
        r['page'] = values.get('pageNum', 1)
    remaining = dict(MODULE_COUNTS)
    for number in list(EXACT) + list(SAME_VALUES):
        remaining[len(recipes[number - 1]['modules'])] -= 1
    shuffled = free[:]
    rng.shuffle(shuffled)
    def wish(i):
        # A name that asks for a movement needs a module to move.
        words = recipes[i]['_words']
        count = 5 if MULTI & set(words) else max(len(recipes[i]['modules']), 1 if S.motion_of(words) else 0)
        return (-count, not (set(words) & set(STRONG) or S.motion_of(words)))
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

    # Sweeps, most wanted first, up to the library's count: every fade (a fade is its sweep), the
    # names that ask for a movement, then the softer words of movement ("Cycles" among them),
    # those without a module that moves by itself before those with one.
    def sweep_priority(i):
        words = recipes[i]['_words']
        if 'fade' in recipes[i]['modules']:
            return 0
        if S.motion_of(words):
            return 1
        if 'cycles' in words or (S.wants_soft_motion(words) and not S.SELF_MOVING & set(recipes[i]['modules'])):
            return 2
        return 3 if S.wants_soft_motion(words) else 4
    with_modules = [i for i in shuffled if recipes[i]['modules']]
    wanted = sorted(with_modules, key=lambda i: (sweep_priority(i), carrier(recipes[i]) in S.SELF_MOVING))
    swept = wanted[:SWEEP_COUNT - sum(bool(recipes[n - 1]['sweep']) for n in EXACT)]
    assert all(sweep_priority(i) > 1 for i in wanted[len(swept):]), 'more named sweeps than the library holds'
    for i in swept:
        recipes[i]['sweep'] = sweep_plan(recipes[i])

    # Refresh follow: every "Cycles" preset on all its modules, then the sweeps whose names ask
    # for slow movement, on their swept modules, so that they move over the whole cycle.
    cycles = [i for i in free if 'cycles' in recipes[i]['_words'] and recipes[i]['modules']]
    for i in cycles:
        recipes[i]['refreshFollow'] = list(recipes[i]['modules'])
    def quickness(i):
        words = set(recipes[i]['_words'])
        return len(words & S.QUICK_WORDS) - len(words & S.SLOW_WORDS)
    slow = sorted((i for i in swept if i not in cycles), key=quickness)
    for i in slow[:REFRESH_FOLLOW_COUNT - len(cycles)]:
        recipes[i]['refreshFollow'] = sorted(recipes[i]['sweep'])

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
