#pragma once

#include <juce_core/juce_core.h>

// A value as the generated text and the summary write it: fixed notation, two decimals and a
// full stop whatever the locale (JUCE formats numbers in the classic locale).
inline juce::String twoDecimals (float value)
{
    return juce::String ((double) value, 2);
}
