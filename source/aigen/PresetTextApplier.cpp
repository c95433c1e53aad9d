/*
 * Turns generated text into parameter changes. extractParameterLines keeps the trimmed lines that
 * hold "=". applyGeneratedText splits each kept line at its first "=", reads the value as a float,
 * and passes only finite values to setParameterValue. That method converts the value to the
 * parameter's 0-to-1 form before setting it. The returned summary lists only the lines that took
 * effect.
 */
#include "PresetTextApplier.h"
#include <cmath>
#include "TwoDecimals.h"

PresetTextApplier::PresetTextApplier (juce::AudioProcessorValueTreeState& tree)
    : parameters (tree)
{
}

juce::String PresetTextApplier::extractParameterLines (const juce::String& text)
{
    juce::String kept;
    // The text is trimmed first, and blank lines or lines without "=" are dropped, so the result
    // is empty when no line could be a setting.
    for (auto line : juce::StringArray::fromLines (text.trim()))
    {
        line = line.trim();
        if (line.contains ("="))
            kept << line << "\n";
    }
    return kept.trim();
}

bool PresetTextApplier::setParameterValue (const juce::String& parameterID, float value)
{
    auto* parameter = parameters.getParameter (parameterID);
    if (parameter == nullptr)
        return false;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    return true;
}

juce::String PresetTextApplier::applyGeneratedText (const juce::String& text)
{
    const auto lines = extractParameterLines (text);
    // Empty means nothing looked like a setting. nothingValid, further on, means lines existed but
    // each named an unknown ID or held a non-finite value.
    if (lines.isEmpty())
        return nothingRecognised;

    juce::String summary;
    int applied = 0;
    for (const auto& line : juce::StringArray::fromLines (lines))
    {
        if (! line.contains ("="))
            continue;
        // For a line such as "mix = 40", the ID is "mix" and the value is 40, with spaces around
        // both trimmed off.
        const auto id = line.upToFirstOccurrenceOf ("=", false, false).trim();
        // The summary shows the value as read, before the parameter limits and snaps it.
        const auto value = line.fromFirstOccurrenceOf ("=", false, false).trim().getFloatValue();
        // "nan", "inf" and numbers beyond a float's reach are no setting a parameter can hold.
        if (! std::isfinite (value) || ! setParameterValue (id, value))
            continue;
        summary << id << " = " << twoDecimals (value) << "\n";
        ++applied;
    }

    if (applied == 0)
        return nothingValid;
    // The count covers only successful sets, so two lines naming the same parameter count twice
    // and the later value wins.
    return juce::String (applied) + " parameters applied:\n" + summary;
}
