#pragma once

#include <array>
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
    using Line = juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear>;

    struct Setting { float timeMs, feedback; bool pingPong, rightFirst; };

    float echo (float xin, int channel, const Setting& setting) noexcept;
    void setDelay (Line& line, float& current, float samples) noexcept;

    int numChannels = 0;
    std::array<Line, 2> delayLine;
    std::array<float, 2> lastDelayed {};
    std::array<float, 2> lineDelay { -1.0f, -1.0f };
    float lastTimeMs = -1.0f, delaySamples = 1.0f;
};
