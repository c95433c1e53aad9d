"""The plug-in's parameters as the preset tools see them, read from the one C++ list
(source/parameters/ParameterList.h) so that the tools never keep a second copy."""

import os
import re
from dataclasses import dataclass
from typing import Optional

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), '..', '..'))
LIST_HEADER = os.path.join(ROOT, 'source', 'parameters', 'ParameterList.h')

MODULES = ['gate', 'sidechain', 'fade', 'lopass', 'hipass', 'telephone', 'saturation', 'distortion',
           'exciter', 'bitcrusher', 'lofi', 'vinyl', 'vibrato', 'tremolo', 'tapesim', 'chorus',
           'flanger', 'phaser', 'deesser', 'delay', 'reverb', 'spread', 'compressor', 'limiter']


@dataclass
class Param:
    id: str
    kind: str                 # 'int', 'bool', 'choice', 'float'
    minimum: float
    maximum: float
    step: float               # 0 for log ranges
    default: float
    module: Optional[str] = None
    word: str = ''            # 'Threshold', 'Mix', 'Follow' ...
    twin_of: Optional[str] = None
    own_index: int = -1       # order among the module's own parameters (0 = first own)

    def clamp(self, value):
        return min(self.maximum, max(self.minimum, value))


def _number(token):
    return float(token.strip().rstrip('f'))


def load():
    """All 278 parameters in host order."""
    text = open(LIST_HEADER, encoding='utf-8').read()
    params = [Param('currentPresetIndex', 'int', -1, 1000, 1, -1)]

    globals_body = text[text.index('#define TRELLION_GLOBAL_PARAMETERS'):text.index('// Mix, Input and Output')]
    for kind, args in re.findall(r'GLOBAL_(INT|BOOL|FLOAT)\s*\(([^)]*)\)', globals_body):
        parts = [p.strip() for p in args.split(',')]
        pid = parts[0]
        if kind == 'INT':
            params.append(Param(pid, 'int', _number(parts[2]), _number(parts[3]), 1, _number(parts[4])))
        elif kind == 'BOOL':
            params.append(Param(pid, 'bool', 0, 1, 1, 1))
        else:
            params.append(Param(pid, 'float', _number(parts[2]), _number(parts[3]), _number(parts[4]), _number(parts[5])))

    body = text[text.index('#define TRELLION_MODULE_PARAMETERS'):]
    module = None
    own = 0

    def knob(word, lo, hi, step, log, default, is_own):
        nonlocal own
        base = Param(module + word, 'float', lo, hi, 0 if log else step, default, module, word,
                     own_index=own if is_own else -1)
        if is_own:
            own += 1
        params.append(base)
        params.append(Param(base.id + 'Range', 'float', lo, hi, base.step, default, module, word + 'Range',
                            twin_of=base.id))

    for line in body.splitlines():
        line = line.strip().rstrip('\\').strip()
        m = re.match(r'(FOLLOW|KNOB|WHOLE|TRELLION_MIX|TRELLION_STD_IO|TRELLION_FREE_IO|TRELLION_IO)\s*\((.*)\)$', line)
        if not m:
            continue
        macro, args = m.group(1), [a.strip() for a in re.split(r',(?=(?:[^"]*"[^"]*")*[^"]*$)', m.group(2))]
        if macro == 'FOLLOW':
            module, own = args[0], 0
            params.append(Param(module + 'Follow', 'choice', 0, 2, 1, 0, module, 'Follow'))
        elif macro == 'KNOB':
            knob(args[2], _number(args[4]), _number(args[5]), _number(args[6]), args[7] == 'true', _number(args[8]), True)
        elif macro == 'WHOLE':
            params.append(Param(module + args[2], 'float', _number(args[4]), _number(args[5]), 1, _number(args[6]),
                                module, args[2], own_index=own))
            own += 1
        elif macro == 'TRELLION_MIX':
            knob('Mix', 0, 100, 0.01, False, 0, False)
        else:
            knob('Input', -24, 24, 0.01, False, 0, False)
            knob('Output', -24, 24, 0.01, False, 0, False)

    assert len(params) == 278, len(params)
    assert [p.module for p in params if p.word == 'Follow'] == MODULES
    return params


def by_id():
    return {p.id: p for p in load()}


def watched(module, table):
    """The parameters whose distance from their defaults switches a module on."""
    ids = [p.id for p in table.values() if p.module == module and p.own_index == 0]
    ids += [module + 'Mix', module + 'Input', module + 'Output']
    if module in ('lopass', 'hipass'):
        ids.append(module + 'Q')
    if module == 'gate':
        ids += ['gateAttack', 'gateRelease']
    return ids


def own_parameters(module, table):
    """The module's own parameters (neither Follow, Mix, Input, Output nor twins), in order."""
    return sorted((p for p in table.values() if p.module == module and p.own_index >= 0), key=lambda p: p.own_index)
