/*
 * Helpers for driving one module directly. They write knob values into a ModuleFrame through each
 * table entry's engine clamp, build sine and noise test signals, and measure one frequency
 * component of an output.
 */
#include "ModuleSignals.h"

namespace ModuleSignals
{
void setKnob (ModuleFrame& frame, int paramIndex, float value)
{
    setKnob (frame, paramIndex, value, value);
}

void setKnob (ModuleFrame& frame, int paramIndex, float value, float rangeValue)
{
    // The Range twin is taken as the table entry right after the knob, so paramIndex must name a
    // knob that has a twin.
    const auto& knob = parameterTable[(size_t) paramIndex];
    const auto& twin = parameterTable[(size_t) paramIndex + 1];
    frame.store (knob.slot, knob.applyEngineClamp (value));
    frame.store (twin.slot, twin.applyEngineClamp (rangeValue));
}

void setWhole (ModuleFrame& frame, int paramIndex, float value)
{
    const auto& spec = parameterTable[(size_t) paramIndex];
    frame.store (spec.slot, spec.applyEngineClamp (value));
}

juce::dsp::ProcessSpec spec (double sampleRate, int channels)
{
    // The block size is always 512; only the rate and the channel count vary.
    return { sampleRate, 512, (juce::uint32) channels };
}

std::vector<float> sine (double frequency, double sampleRate, int numSamples, float amplitude)
{
    std::vector<float> s ((size_t) numSamples);
    for (int i = 0; i < numSamples; ++i)
        s[(size_t) i] = amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / sampleRate);
    return s;
}

std::vector<std::vector<float>> noiseChannels (juce::Random& random, int channels, int numSamples, float amplitude)
{
    std::vector<std::vector<float>> signal ((size_t) channels, std::vector<float> ((size_t) numSamples));
    for (auto& channel : signal)
        for (auto& x : channel)
            x = amplitude * (random.nextFloat() - 0.5f);
    return signal;
}

double amplitudeAt (const std::vector<float>& signal, double frequency, double sampleRate, int start, int end)
{
    double re = 0.0, im = 0.0;
    for (int i = start; i < end; ++i)
    {
        const double phase = juce::MathConstants<double>::twoPi * frequency * i / sampleRate;
        re += signal[(size_t) i] * std::cos (phase);
        im += signal[(size_t) i] * std::sin (phase);
    }
    // For a sine of amplitude A over whole periods, the correlation's magnitude is A x N / 2, so
    // doubling it and dividing by N gives back A.
    return 2.0 * std::sqrt (re * re + im * im) / (end - start);
}
} // namespace ModuleSignals
