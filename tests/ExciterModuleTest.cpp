#include <gtest/gtest.h>
#include "ModuleRunner.h"
#include "ModuleSignals.h"
#include "engine/modules/ExciterModule.h"

using namespace ModuleSignals;

namespace
{
std::vector<float> excite (float freq, float mix, float amount, const std::vector<float>& input, double rate)
{
    ExciterModule exciter;
    setKnob (exciter.frame, ParamIndex::exciterFreq, freq);
    setKnob (exciter.frame, ParamIndex::exciterMix, mix);
    setKnob (exciter.frame, ParamIndex::exciterAmt, amount);
    exciter.prepare (spec (rate, 1));
    return ModuleRunner::runMono (exciter, input);
}

// The added wet as the exciter defines it: the input high-passed at Q 0.7, driven into tanh.
std::vector<float> expectedWet (float freq, const std::vector<float>& input, double rate)
{
    juce::dsp::IIR::Filter<float> highPass (juce::dsp::IIR::Coefficients<float>::makeHighPass (rate, juce::jlimit (1000.0f, 20000.0f, freq), 0.7f));
    std::vector<float> wet;
    for (float x : input)
        wet.push_back (0.5f * std::tanh (2.0f * std::pow (10.0f, 0.8f) * highPass.processSample (x)));
    return wet;
}
} // namespace

// y = x + m wet, with the high band driven into tanh; a low tone gets (almost) nothing added.
TEST (ExciterModule, AddsTheDrivenHighBand)
{
    const double rate = 48000.0;
    struct Case { float freq, mix; double tone; };
    for (const Case c : { Case { 5000.0f, 100.0f, 9000.0 }, Case { 1000.0f, 50.0f, 3000.0 }, Case { 500.0f, 100.0f, 2000.0 },
                          Case { 12000.0f, 25.0f, 15000.0 } })
    {
        const auto input = sine (c.tone, rate, 4800, 0.3f);
        const auto out = excite (c.freq, c.mix, 50.0f, input, rate);
        const auto wet = expectedWet (c.freq, input, rate);
        float maxError = 0.0f;
        for (size_t i = 0; i < input.size(); ++i)
            maxError = std::max (maxError, std::abs (out[i] - (input[i] + wet[i] * c.mix / 100.0f)));
        EXPECT_LT (maxError, 1.0e-4f) << "freq " << c.freq << " mix " << c.mix;
    }

    const auto low = sine (80.0, rate, 48000, 0.5f);
    const auto out = excite (5000.0f, 100.0f, 50.0f, low, rate);
    EXPECT_NEAR (amplitudeAt (out, 80.0, rate, 24000, 48000), 0.5, 0.005);
}

// Amt is stored but not heard.
TEST (ExciterModule, AmountChangesNothing)
{
    const auto input = sine (7000.0, 44100.0, 2000, 0.4f);
    EXPECT_EQ (excite (4000.0f, 80.0f, 0.0f, input, 44100.0), excite (4000.0f, 80.0f, 100.0f, input, 44100.0));
}

// A twin a two-thousandth away sweeps here, where the other modules' dead band would hold it.
TEST (ExciterModule, TinyRangeDifferencesSweep)
{
    ExciterModule exciter;
    setKnob (exciter.frame, ParamIndex::exciterFreq, 5000.0f, 5000.0f);
    setKnob (exciter.frame, ParamIndex::exciterMix, 100.0f, 100.0005f);
    EXPECT_TRUE (exciter.frame.knob (exciter.frame.mixSlot()).sweeps);
}
