#pragma once

#include <array>
#include <vector>
#include "ModuleFrame.h"
#include "ModulationLfo.h"

// Feedback flanger: per channel a 4096-sample delay swept by a sine LFO between 0.1 and 10 ms
// around 5.05 ms, the two channels' LFOs half a cycle apart; the delayed signal is DC-blocked,
// fed back and added to the input.
class FlangerModule
{
public:
    static constexpr EffectModuleId id = EffectModuleId::flanger;
    static constexpr int ringSize = 4096;
    ModuleFrame frame { id };

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();
    void process (const ModuleRun& run) noexcept;

    const ModulationLfo& getLfo (int channel) const noexcept { return lfos[(size_t) juce::jlimit (0, 1, channel)]; }

private:
    struct Channel
    {
        std::vector<float> samples;
        int writeIndex = 0;
        float feedbackSample = 0.0f;
        float dcIn = 0.0f, dcOut = 0.0f;
    };

    struct RunSettings
    {
        Knob depth, rate, feedback;
    };

    void processSpan (const EffectSpan& span, const RunSettings& settings) noexcept;

    int numChannels = 2;
    std::array<Channel, 2> channels;
    std::array<ModulationLfo, 2> lfos;
};
