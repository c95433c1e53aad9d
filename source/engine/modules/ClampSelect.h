#pragma once

// juce::jlimit's result for every input, NaN included (it passes through), written as two
// selects in a row. GCC if-converts these inside a loop over a stretch, where jlimit's nested
// choice, beside the other conditional arms of a shaper, keeps the loop from vectorising.
inline float clampSelect (float lower, float upper, float v) noexcept
{
    v = v < lower ? lower : v;
    return upper < v ? upper : v;
}
