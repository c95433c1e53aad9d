#pragma once

#include <array>
#include <vector>
#include "ModuleFrame.h"
#include "ModulationLfo.h"

// Three-voice chorus: per channel three modulated delays around 15 ms, swept at 0.8, 1 and 1.2
// times the Rate, averaged by their gains, smoothed by a one-pole low-pass at 12 kHz and
// soft-clipped. Left and right voice gains differ slightly so a stereo signal widens.
class ChorusModule
{
public:
    static constexpr EffectModuleId id = EffectModuleId::chorus;
    static constexpr int ringSize = 8192;
    static constexpr int numVoices = 3;
    ModuleFrame frame { id };

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();
    void process (const ModuleRun& run) noexcept;

    float getVoiceGain (int channel, int voice) const noexcept { return channels[(size_t) channel].voices[(size_t) voice].gain; }

private:
    struct ChorusVoice
    {
        float baseDelay = 0.0f, delayOffset = 0.0f, gain = 1.0f;
        ModulationLfo lfo;
    };

    // The three voices of a channel are all written the same input at the same index, so they
    // share one ring and read it at their own delays.
    struct Channel
    {
        std::vector<float> samples;
        int writeIndex = 0;
        std::array<ChorusVoice, numVoices> voices;
        float gainSum = 0.0f;
        float smoothingState = 0.0f, smoothingCoefficient = 0.0f;
    };

    // The knobs as read for a run, and whether its delays keep clear of the samples a span
    // writes ahead of each read.
    struct RunSettings
    {
        Knob depth, rate;
        float fullModulation = 0.0f; // samples of delay swing at Depth 100
        bool writeSpanFirst = false;
    };

    void processSpan (const EffectSpan& span, const RunSettings& settings) noexcept;

    int numChannels = 2;
    std::array<Channel, 2> channels;
};
