#include <gtest/gtest.h>
#include "ModuleRunner.h"
#include "ModuleSignals.h"
#include "engine/modules/ExciterModule.h"
#include "engine/modules/FastTanh.h"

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

// While Mix sweeps and Freq sweeps, steps or holds, runs of one, two and three channels give,
// bit for bit, what the exciter's law gives one sample of one channel at a time: a channel's
// high-pass is designed anew (JUCE's high-pass at Q 0.7) whenever the frequency differs from the
// one it was last designed for, and samples whose mix is off leave the filter as it was. A mono
// run between stereo ones leaves the channels' designs apart.
TEST (ExciterModule, SweepingRunsFollowTheLawSampleBySample)
{
    for (const double rate : { 48000.0, 44100.0 })
    {
        constexpr int numChannels = 3, sliceLength = 900;
        ExciterModule exciter;
        setKnob (exciter.frame, ParamIndex::exciterMix, -20.0f, 100.0f);
        exciter.prepare (spec (rate, numChannels));

        std::array<BiquadStage, numChannels> stages;
        std::array<float, numChannels> designedFor;
        auto design = [&] (int c, float f)
        {
            const float limited = juce::jlimit (1000.0f, 20000.0f, f);
            stages[(size_t) c].setSecondOrder (juce::dsp::IIR::ArrayCoefficients<float>::makeHighPass (rate, std::min (limited, (float) (0.45 * rate)), 0.7f));
            designedFor[(size_t) c] = f;
        };
        for (int c = 0; c < numChannels; ++c)
            design (c, 2500.0f);
        const float drive = 2.0f * std::pow (10.0f, 0.8f);

        // Runs as the engine cuts them, with the channels it hands over, and Freq with its twin.
        struct Run { int channels, length; float freq, twin; };
        const Run runs[] = { { 2, 300, 2500.0f, 21000.0f }, { 2, 77, 2500.0f, 21000.0f }, { 1, 130, 2500.0f, 21000.0f },
                             { 2, 201, 2500.0f, 21000.0f }, { 1, 100, 7000.0f, 7000.0f }, { 2, 200, 7000.0f, 7000.0f },
                             { 3, 90, 7000.0f, 3000.0f }, { 2, 512, 7000.0f, 3000.0f }, { 1, 45, 9000.0f, 9000.0f },
                             { 3, 300, 9000.0f, 9000.0f }, { 2, 600, 1200.0f, 19000.0f } };
        juce::Random random (11);
        int position = 0;
        for (const auto& r : runs)
        {
            setKnob (exciter.frame, ParamIndex::exciterFreq, r.freq, r.twin);
            auto signal = noiseChannels (random, r.channels, r.length, 0.9f);
            auto expected = signal;

            for (int first = 0; first < r.length;)
            {
                const int n = std::min (r.length - first, sliceLength - position);
                std::vector<float*> channels;
                for (auto& channel : signal)
                    channels.push_back (channel.data() + first);
                ModuleRun run;
                run.channels = channels.data();
                run.numChannels = r.channels;
                run.numSamples = n;
                run.start = { position, sliceLength, position, sliceLength };
                exciter.process (run);

                for (int i = 0; i < n; ++i)
                {
                    const float p = (float) (position + i) / (float) sliceLength;
                    const float f = r.freq + (r.twin - r.freq) * p, m = -20.0f + 120.0f * p;
                    if (std::abs (m) < 0.001f)
                        continue;
                    for (int c = 0; c < r.channels; ++c)
                    {
                        if (f != designedFor[(size_t) c])
                            design (c, f);
                        float& x = expected[(size_t) c][(size_t) (first + i)];
                        x = mixLaw<MixLaw::addedWet> (x, x, 0.5f * fastTanh (drive * stages[(size_t) c].processSample (x)), m / 100.0f, 1.0f);
                    }
                }
                first += n;
                position = (position + n) % sliceLength;
            }
            for (int c = 0; c < r.channels; ++c)
                for (int i = 0; i < r.length; ++i)
                    ASSERT_EQ (signal[(size_t) c][(size_t) i], expected[(size_t) c][(size_t) i])
                        << rate << " Hz, run of " << r.channels << " channels, channel " << c << " sample " << i;
        }
    }
}
