/*
 * Turns parameter values into display text with unit switching (ms to s, Hz to kHz, low dB to
 * "-inf dB") and reads typed text back into a value in the control's base unit.
 */
#include "ValueText.h"
#include <cmath>

juce::String ValueText::formatTwoDecimals (float value)
{
    // The threshold stops tiny negatives such as -0.004 from keeping a minus sign.
    if (std::abs (value) < 0.005f)
        return "0.00";
    return juce::String ((double) value, 2);
}

juce::String ValueText::format (double value, const juce::String& suffix, MinusInfinity rule)
{
    const auto v = (float) value;
    // The check runs on the float: -60 reads "-60.00 dB" under below but "-inf dB" under
    // atOrBelow, and never skips it.
    if (suffix == " dB"
        && ((rule == MinusInfinity::below && v < dbBottom) || (rule == MinusInfinity::atOrBelow && v <= dbBottom)))
        return "-inf dB";

    if (suffix == " ms" && value >= 1000.0)
        return formatTwoDecimals ((float) (value / 1000.0)) + " s";
    if (suffix == " Hz" && value >= 1000.0)
        return formatTwoDecimals ((float) (value / 1000.0)) + " kHz";

    return formatTwoDecimals (v) + suffix;
}

std::optional<double> ValueText::parseTyped (const juce::String& text, const juce::String& suffix)
{
    auto t = text.trim();

    if (suffix == " dB" && (t.equalsIgnoreCase ("-inf") || t.equalsIgnoreCase ("-inf db")))
        return typedMinusInfinityDb;

    const bool kilo = t.containsIgnoreCase ("khz");
    // An s means seconds only on a millisecond control and only when ms is absent, so "1.5 s"
    // becomes 1500 while "20 ms" stays 20.
    const bool seconds = suffix == " ms" && t.containsIgnoreCase ("s") && ! t.containsIgnoreCase ("ms");

    t = t.replace (" %", "");
    for (auto* unit : { " dB", " ms", " Hz", " kHz", " s" })
        t = t.replace (unit, "");
    t = t.trim();

    auto value = t.getDoubleValue();
    if (std::isnan (value))
        return std::nullopt;

    // For example, "2 kHz" is stripped to "2" and returns 2000.
    if (kilo || seconds)
        value *= 1000.0;
    return value;
}
