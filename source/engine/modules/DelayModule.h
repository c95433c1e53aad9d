#pragma once

#include <array>
#include "LinearDelayLine.h"
#include "ModuleFrame.h"

// Feedback echo of 10 to 2000 ms with tanh saturation in the loop. In ping-pong the two lines
// feed each other so the echoes alternate between the sides, starting where Ping Pong Direction
// says; a mono preparation has no other side, so there the echo feeds back on itself.
class DelayModule
{
public:
    static constexpr EffectModuleId id = EffectModuleId::delay;
    ModuleFrame frame { id };

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();
    // Channels 0 and 1 only; higher channels pass unchanged.
    void process (const ModuleRun& run) noexcept;

    float msToSamples (float ms) const noexcept { return std::max (ms / 1000.0f * frame.sampleRate, 1.0f); }

private:
    struct Setting { Knob time, feedback; bool pingPong, rightFirst; };

    void echoSpan (const EffectSpan& span, const Setting& setting) noexcept;

    int numChannels = 0;
    std::array<LinearDelayLine, 2> delayLine;
    std::array<float, 2> lastDelayed {};
};
