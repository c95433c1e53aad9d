"""What a preset's name promises about movement, and when a knob's sweep is big enough to hear.
The recipe scripts follow these rules and the checker holds the preset texts to them.

A name asks for a movement up (riser, builds, swells, "Fade In"), down (drops, "Down", "Fade
Out", "Away", "Dirt to Clean") or in either direction (sweep, glide, slide); softer words (wash,
drift, spin ...) ask for movement too, which a module that moves by itself may also give.

Every module has one knob that carries its sweeps, with the direction that counts as "up":
brighter, louder, wetter or more of the effect. A sweep is audible when that knob moves by an
octave or more (a frequency), 12 dB or more (a level or threshold), 40 points or more (a Mix)
or 30 % of its range (anything else)."""

import re

UP_WORDS = {'riser', 'risers', 'builds', 'swells', 'uplifting'}
DOWN_WORDS = {'drops', 'down'}
EITHER_WORDS = {'sweep', 'sweeps', 'glide', 'slide', 'gradual'}
PHRASES = {('fade', 'in'): 'up', ('fade', 'out'): 'down', ('fade', 'away'): 'down', ('to', 'clean'): 'down'}
SOFT_WORDS = {'pull', 'push', 'drift', 'twist', 'twisted', 'wash', 'flow', 'waves', 'spin', 'roll', 'cycles'}
# Words of slow movement, which a sweep over the whole refresh cycle suits, and of quick cuts,
# which a sweep over every slice suits.
SLOW_WORDS = {'long', 'wash', 'glide', 'slide', 'drift', 'pull', 'push', 'gradual', 'uplifting', 'swells', 'builds',
              'riser', 'flow', 'waves', 'roll', 'twist', 'twisted', 'away', 'dreams'}
QUICK_WORDS = {'chops', 'slice', 'slices', 'pulse', 'pulses', 'choppy', 'sweeps', 'stutter', 'stutters', 'sharp',
               'tight', 'short', 'quick', 'glitchy', 'bounce'}

# Modules whose sound moves by itself, without a Range twin: LFOs, tape wobble, the sidechain shape.
SELF_MOVING = {'sidechain', 'vibrato', 'tremolo', 'tapesim', 'chorus', 'flanger', 'phaser'}

# module -> (parameter word of the knob that carries its sweeps, +1 when a higher value is "up").
# The reverb sweeps its Mix: its Tail, Pre-Delay and Diffuse ignore their Range twins.
SWEEP_KNOB = {
    'gate': ('Threshold', -1), 'sidechain': ('Mix', 1), 'fade': ('Vol', 1), 'lopass': ('Freq', 1),
    'hipass': ('Freq', 1), 'telephone': ('Peak', 1), 'saturation': ('Drive', 1), 'distortion': ('Drive', 1),
    'exciter': ('Mix', 1), 'bitcrusher': ('Bit', -1), 'lofi': ('Degrade', 1), 'vinyl': ('Age', 1),
    'vibrato': ('Depth', 1), 'tremolo': ('Speed', 1), 'tapesim': ('Wow', 1), 'chorus': ('Depth', 1),
    'flanger': ('Depth', 1), 'phaser': ('Depth', 1), 'deesser': ('Mix', 1), 'delay': ('Mix', 1),
    'reverb': ('Mix', 1), 'spread': ('Width', 1), 'compressor': ('Threshold', -1), 'limiter': ('Threshold', -1),
}


def words_of(name):
    """The lower-case words of a preset name, without its number."""
    return [w.lower() for w in re.findall(r'[A-Za-z]+', name.split('-', 1)[1])]


def motion_of(words):
    """'up', 'down' or 'either' when the name asks for a sweep, else None."""
    for pair, direction in PHRASES.items():
        if any(tuple(words[i:i + 2]) == pair for i in range(len(words) - 1)):
            return direction
    found = set(words)
    if found & UP_WORDS:
        return 'up'
    if found & DOWN_WORDS:
        return 'down'
    return 'either' if found & EITHER_WORDS else None


def wants_soft_motion(words):
    return bool(set(words) & SOFT_WORDS)


def sweep_knob(module):
    return module + SWEEP_KNOB[module][0]


def is_audible(param, a, b):
    """Whether a sweep of the parameter between a and b is big enough to hear."""
    low, high = min(a, b), max(a, b)
    if param.word.startswith('Freq'):
        return low > 0 and high >= 2 * low
    if param.word.startswith(('Vol', 'Threshold')):
        return high - low >= 12
    if param.word.startswith('Mix'):
        return high - low >= 40
    return high - low >= 0.3 * (param.maximum - param.minimum)


def direction_of(module, value, range_value):
    """'up' or 'down' for a sweep of the module's sweep knob from value to range_value."""
    sign = SWEEP_KNOB[module][1]
    return 'up' if (range_value - value) * sign > 0 else 'down'
