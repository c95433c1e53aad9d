#pragma once

#include <optional>
#include <juce_audio_processors/juce_audio_processors.h>

// A play head that reports a fixed position, or none at all when no time is set.
struct TestPlayHead : juce::AudioPlayHead
{
    std::optional<juce::int64> timeInSamples;
    bool playing = true;

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (120.0);
        info.setIsPlaying (playing);
        if (timeInSamples)
            info.setTimeInSamples (*timeInSamples);
        return info;
    }
};
