#pragma once

#include <juce_core/juce_core.h>
#include <optional>

// How parameter values read as text in the window, and how typed text becomes a value again.
class ValueText
{
public:
    // When a dB value reads "-inf dB".
    enum class MinusInfinity
    {
        never,
        below,      // v < -60
        atOrBelow   // v <= -60
    };

    static constexpr float dbBottom = -60.0f;
    // What "-inf" typed into a dB field means: the silent bottom of the volume parameters.
    static constexpr double typedMinusInfinityDb = -60.1;

    // Two decimals; magnitudes below 0.005 read "0.00".
    static juce::String formatTwoDecimals (float value);

    // The value with its unit: ms from 1000 read in s, Hz from 1000 in kHz, low dB as "-inf dB".
    static juce::String format (double value, const juce::String& suffix, MinusInfinity rule);

    // Reads what the user typed into a value label of a control with the given unit suffix.
    // Knows "-inf", "2 kHz", "1.5 s" on a millisecond control and "50 %"; text without a number
    // reads 0. Returns nothing for text that reads as not-a-number, so it can change nothing.
    static std::optional<double> parseTyped (const juce::String& text, const juce::String& suffix);
};
