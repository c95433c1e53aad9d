#pragma once

#include <array>
#include "BiquadStage.h"
#include "ModuleFrame.h"
#include "RuntimeRandom.h"

// Tape machine: band limiting, gentle saturation, a short delay swung by wow (0.5 Hz) and
// flutter (15 Hz with harmonics) around one sample, and a faint modulated noise that follows
// Wow. Channels 0 and 1 only; the phases of the swing advance once per sample frame.
class TapesimModule
{
public:
    ModuleFrame frame { EffectModuleId::tapesim };

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();
    float processSample (float x, int channel, int stutterPos, int stutterLen, int refreshPos, int refreshLen);

    // The delay in samples at the current phases for Wow and Flutter in percent.
    float delayFor (float wow, float flutter) const noexcept;

    RuntimeRandom& getRandom() noexcept { return random; }

private:
    using DelayLine = juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear>;

    void updateFilters() noexcept;
    float processWet (float xin, int channel, float p) noexcept;

    std::array<DelayLine, 2> delayLine;
    std::array<BiquadStage, 2> lowPass, highPass;
    float wowPhase = 0.0f, flutterPhase = 0.0f;
    std::array<float, 2> noisePhase {};
    RuntimeRandom random;
};
