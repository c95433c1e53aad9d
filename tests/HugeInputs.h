#pragma once

#include <functional>
#include <juce_audio_basics/juce_audio_basics.h>
#include "parameters/ParameterTable.h"

// Finite inputs far beyond full scale, as a broken synth or a bus summed without limit sends
// them: every product, difference and square along the audio road can overflow on them.
namespace HugeInputs
{
struct Case
{
    const char* name;
    float amplitude;
    bool playing;
    float outputDb;
    bool everyModule;
};

inline constexpr Case cases[] = {
    { "+-3e38 playing at the defaults", 3.0e38f, true, 0.0f, false },
    { "+-3e38 stopped, Output +24 dB", 3.0e38f, false, 24.0f, false },
    { "+-3e38 playing, Output +24 dB", 3.0e38f, true, 24.0f, false },
    { "+-1e20 playing, every module on", 1.0e20f, true, 0.0f, true },
};

inline constexpr double sampleRate = 44100.0;
inline constexpr int blockSize = 512;
inline constexpr int numSamples = 88200;

// A square wave of the given amplitude, the right channel in opposite phase, so that a repeat
// and the dry signal under it often have opposite signs.
inline juce::AudioBuffer<float> squareWave (float amplitude)
{
    juce::AudioBuffer<float> b (2, numSamples);
    for (int i = 0; i < numSamples; ++i)
    {
        const float x = (i / 37) % 2 == 0 ? amplitude : -amplitude;
        b.setSample (0, i, x);
        b.setSample (1, i, -x);
    }
    return b;
}

// Sets the case's parameters through setPlain (parameter ID, value in its own unit).
inline void applyCase (const Case& c, const std::function<void (const char*, float)>& setPlain)
{
    setPlain ("output", c.outputDb);
    if (c.everyModule)
        for (const auto& spec : parameterTable)
            if (spec.role == ParamRole::Knob && juce::String (spec.id).endsWith ("Mix"))
                setPlain (spec.id, 100.0f);
}

inline int countNonFinite (const juce::AudioBuffer<float>& b)
{
    int count = 0;
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        for (int i = 0; i < b.getNumSamples(); ++i)
            count += std::isfinite (b.getSample (ch, i)) ? 0 : 1;
    return count;
}
} // namespace HugeInputs
