#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Reads "id=value" lines back and sets each named parameter, notifying the host, in the order
// of the lines; returns the summary the AI GEN popup shows. Runs on the generation thread: a
// parameter's listeners, the processor's hand-over to the engine among them, only store values.
class PresetTextApplier
{
public:
    explicit PresetTextApplier (juce::AudioProcessorValueTreeState&);

    static constexpr const char* nothingRecognised = "No keywords recognized. Parameters unchanged.";
    static constexpr const char* nothingValid = "No valid parameters found to apply";

    static juce::String extractParameterLines (const juce::String& text);

    // False when no parameter has this ID; otherwise limits and snaps the value with the
    // parameter's own range and sets it.
    bool setParameterValue (const juce::String& parameterID, float value);

    juce::String applyGeneratedText (const juce::String& text);

private:
    juce::AudioProcessorValueTreeState& parameters;
};
