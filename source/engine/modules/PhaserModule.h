#pragma once

#include <array>
#include "ModuleFrame.h"
#include "ModulationLfo.h"

// Phaser: one to six first-order all-pass stages per channel sharing a coefficient that a sine
// LFO sweeps between the 200 Hz and 4000 Hz settings; the chain's output feeds back through a
// saturating input stage and is added to the input. The channels' LFOs run a quarter cycle apart.
class PhaserModule
{
public:
    static constexpr EffectModuleId id = EffectModuleId::phaser;
    static constexpr int maxStages = 6;
    ModuleFrame frame { id };

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();
    void process (const ModuleRun& run) noexcept;

    // The all-pass coefficient for an LFO sine value and a depth in percent.
    float coefficientFor (float sine, float depthPercent) const noexcept;
    const ModulationLfo& getLfo (int channel) const noexcept { return lfos[(size_t) juce::jlimit (0, 1, channel)]; }

private:
    struct Stage { float coefficient = 0.0f, state = 0.0f; };
    struct Channel
    {
        std::array<Stage, maxStages> stages {};
        float feedbackSample = 0.0f;
    };

    // The coefficients of a stretch from one channel's LFO, which moves on over it.
    void sweepCoefficients (ModulationLfo& lfo, float* k, int count, const float* p, const Knob& depth, const Knob& rate) noexcept;
    template <size_t stageCount, size_t channelCount>
    static void runFeedbackLoops (Channel* const* chs, const float* const* xin, float* const* wet,
                                  const float (*k)[EffectSpan::maxSamples], int count) noexcept;
    template <size_t channelCount>
    static void runFeedbackLoops (int numStages, Channel* const* chs, const float* const* xin, float* const* wet,
                                  const float (*k)[EffectSpan::maxSamples], int count) noexcept;
    // A stretch of one or two channels, each on its own state (states[c]).
    void processStretch (const int* states, int numStates, const float* const* xin, float* const* wet, int count,
                         const float* p, const Knob& depth, const Knob& rate, int numStages) noexcept;
    // The wet signal over a span (mix on throughout).
    void processSpan (const EffectSpan& span, const Knob& depth, const Knob& rate, int numStages) noexcept;

    int numChannels = 2;
    std::array<Channel, 2> channels;
    std::array<ModulationLfo, 2> lfos;
    float minCoefficient = 0.0f, maxCoefficient = 0.0f;
};
