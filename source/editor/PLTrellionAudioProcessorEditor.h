#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class PLTrellionAudioProcessor;

// The plug-in window.
class PLTrellionAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    PLTrellionAudioProcessorEditor (PLTrellionAudioProcessor&, juce::AudioProcessorValueTreeState&);
    ~PLTrellionAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;

private:
    PLTrellionAudioProcessor& processor;
    juce::AudioProcessorValueTreeState& parameters;
};
