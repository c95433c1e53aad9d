#pragma once

#include <utility>
#include <vector>
#include <juce_core/juce_core.h>

// The setting that sweeps a module as a pumping preset does: its Mix at 50 % (sweeping to 0 over
// each slice, its Range twin staying at 0) and one of its own knobs (the first unless told: 0 the
// first, 1 the next, leaving out Mix, Input and Output) 0.2 of its range off the default,
// sweeping back to the default over each slice. Values in the parameters' own units.
std::vector<std::pair<juce::String, float>> knobSweepOf (int module, int ownKnob = 0);
