#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The transport a host would report: tempo, playing flag and the timeline position of the block.
class SimulatedPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override;

    double bpm = 120.0;
    bool playing = true;
    juce::int64 timeInSamples = 0;
    double sampleRate = 44100.0;
};
