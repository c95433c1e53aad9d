#pragma once

#include <array>
#include "ModuleFrame.h"

// Feedback echo of 10 to 2000 ms with tanh saturation in the loop. In ping-pong the two lines
// feed each other so the echoes alternate between the sides, starting where Ping Pong Direction
// says; a mono preparation has no other side, so there the echo feeds back on itself.
class DelayModule
{
public:
    ModuleFrame frame { EffectModuleId::delay };

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();
    float processSample (float x, int channel, int stutterPos, int stutterLen, int refreshPos, int refreshLen);

    float msToSamples (float ms) const noexcept { return std::max (ms / 1000.0f * frame.sampleRate, 1.0f); }

private:
    using Line = juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear>;

    float echo (float xin, int channel, float p) noexcept;

    int numChannels = 0;
    std::array<Line, 2> delayLine;
    std::array<float, 2> lastDelayed {};
};
