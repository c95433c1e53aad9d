"""How the plug-in's parameter tree spells a value: JUCE's double-to-text rule for tree
properties (juce::var, juce::XmlElement), applied to a single-precision value widened to double.

    magnitude >= 1e6 or <= 1e-5   scientific, 15 decimals (16 significant digits), trimmed
    whole numbers                 one decimal: "250.0", "-1.0"
    others                        16 significant digits (fixed decimals by magnitude), trimmed

Trimming drops trailing zeros of the fraction (keeping one digit after the point) and a
zero or leading zeros of the exponent."""

import struct


def float32(x):
    return struct.unpack('<f', struct.pack('<f', float(x)))[0]


def _decimal_places(magnitude):
    if magnitude < 1.0:
        if magnitude >= 1.0e-3:
            if magnitude >= 1.0e-1:
                return 16
            if magnitude >= 1.0e-2:
                return 17
            return 18
        return 19 if magnitude >= 1.0e-4 else 20
    if magnitude < 1.0e3:
        if magnitude < 1.0e1:
            return 15
        return 14 if magnitude < 1.0e2 else 13
    if magnitude < 1.0e4:
        return 12
    return 11 if magnitude < 1.0e5 else 10


def _trim(text):
    """Drops the zeros that say nothing, character for character as the framework does."""
    end = len(text)
    trim_start = trim_end = end
    exp_start = exp_end = end
    current = ''
    c = end - 1
    while c > 0:
        current = text[c]
        if current == '0' and c + 1 == trim_start:
            trim_start -= 1
        elif current == '.':
            if trim_start == c + 1 and trim_start != end and text[trim_start] == '0':
                trim_start += 1
            break
        elif current in 'eE':
            after = c + 1
            if after != end:
                if text[after] == '-':
                    after += 1
                exp_start = after
                if after != end and text[after] == '+':
                    after += 1
                exp_end = after
            while after != end:
                digit = text[after]
                after += 1
                if digit != '0':
                    break
                exp_end = after
            if exp_end == end:
                exp_start = c
            trim_start = trim_end = c
        c -= 1

    if (trim_start != trim_end and current == '.') or exp_start != exp_end:
        if trim_start == trim_end:
            return text[:exp_start] + text[exp_end:]
        if exp_start == exp_end:
            return text[:trim_start] + text[trim_end:]
        if trim_end == exp_start:
            return text[:trim_start] + text[exp_end:]
        return text[:trim_start] + text[trim_end:exp_start] + text[exp_end:]
    return text


def tree_text(x):
    """The text the parameter tree writes for a parameter holding x."""
    x = float32(x)
    magnitude = abs(x)
    if magnitude >= 1.0e6 or magnitude <= 1.0e-5:
        return _trim('%.15e' % x)
    if float(int(x)) == x:
        return '%.1f' % x
    return _trim('%.*f' % (_decimal_places(magnitude), x))
