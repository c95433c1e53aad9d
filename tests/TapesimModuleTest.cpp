#include <gtest/gtest.h>
#include "ModuleSignals.h"
#include "engine/modules/TapesimModule.h"

using namespace ModuleSignals;

namespace
{
struct Tape
{
    Tape (double rate, float wow, float flutter)
    {
        setKnob (module.frame, ParamIndex::tapesimWow, wow);
        setKnob (module.frame, ParamIndex::tapesimFlutter, flutter);
        setKnob (module.frame, ParamIndex::tapesimMix, 100.0f);
        setKnob (module.frame, ParamIndex::tapesimInput, 0.0f);
        setKnob (module.frame, ParamIndex::tapesimOutput, 0.0f);
        module.prepare (spec (rate));
    }

    float run (float x, int channel = 0) { return processOneSample (module, x, channel, { 0, 1000, 0, 1000 }); }

    // Channel 0 of a stereo run whose right channel carries the same signal.
    std::vector<float> run (const std::vector<float>& in)
    {
        std::vector<float> out;
        for (float x : in)
        {
            out.push_back (run (x, 0));
            run (x, 1);
        }
        return out;
    }

    TapesimModule module;
};
} // namespace

TEST (TapesimModule, ImpulseResponseIsTheBandLimitOneSampleLate)
{
    // Wow and Flutter at 0: no saturation, swing or noise. The impulse response is the 35 Hz
    // high-pass and the 15 kHz low-pass (0.45 fs at low rates), one sample late.
    for (double rate : { 44100.0, 48000.0, 96000.0, 22050.0 })
    {
        Tape tape (rate, 0.0f, 0.0f);
        const float top = std::min (0.45f * (float) rate, 15000.0f);
        juce::dsp::IIR::Filter<float> hp (juce::dsp::IIR::Coefficients<float>::makeHighPass (rate, std::min (0.45f * (float) rate, 35.0f), 0.707f));
        juce::dsp::IIR::Filter<float> lp (juce::dsp::IIR::Coefficients<float>::makeLowPass (rate, top, 0.707f));

        std::vector<float> impulse (2048, 0.0f);
        impulse[0] = 1.0f;
        const auto out = tape.run (impulse);
        EXPECT_EQ (out[0], 0.0f) << rate;
        for (size_t i = 1; i < out.size(); ++i)
            ASSERT_NEAR (out[i], lp.processSample (hp.processSample (impulse[i - 1])), 1.0e-6) << rate << " sample " << i;
    }
}

TEST (TapesimModule, WowSwingsTheDelayEveryTwoSeconds)
{
    // Wow 100: the delay swings 1 ms above the one-sample base at 0.5 Hz and rests on the
    // 0.1-sample floor through most of the negative half. Measured from the phase lag of a
    // 200 Hz tone (one period is longer than the swing) in windows of two periods.
    const double rate = 48000.0, f = 200.0;
    Tape tape (rate, 100.0f, 0.0f);
    const int n = (int) (rate * 5.0), window = 480;
    const auto out = tape.run (sine (f, rate, n, 0.3f));

    std::vector<double> delay, time;
    for (int start = 0; start + window <= n; start += window)
    {
        double re = 0.0, im = 0.0;
        for (int i = start; i < start + window; ++i)
        {
            const double phase = juce::MathConstants<double>::twoPi * f * i / rate;
            re += out[(size_t) i] * std::cos (phase);
            im += out[(size_t) i] * std::sin (phase);
        }
        // A lag of tau samples turns sin (w i) into sin (w (i - tau)).
        delay.push_back (-std::atan2 (re, im) / juce::MathConstants<double>::twoPi * rate / f);
        time.push_back ((start + window / 2) / rate);
    }

    // Skip the first 50 ms while the filters settle.
    const size_t settled = 5;
    const auto [lowest, highest] = std::minmax_element (delay.begin() + settled, delay.end());
    EXPECT_NEAR (*highest - *lowest, 48.0 + 0.9, 0.5) << "swing in samples";

    // The swing rises through its middle at 1/6 s past each 2 s period.
    const double middle = 0.5 * (*highest + *lowest);
    std::vector<double> rising;
    for (size_t i = settled + 1; i < delay.size(); ++i)
        if (delay[i - 1] < middle && delay[i] >= middle)
            rising.push_back (time[i - 1] + (middle - delay[i - 1]) / (delay[i] - delay[i - 1]) * (time[i] - time[i - 1]));
    ASSERT_EQ (rising.size(), 3u);
    EXPECT_NEAR (rising[1] - rising[0], 2.0, 0.01);
    EXPECT_NEAR (rising[2] - rising[1], 2.0, 0.01);
}

TEST (TapesimModule, NoiseFollowsWowWithinItsBound)
{
    // On silence only the noise remains: at Wow 100 it reaches toward 0.05, at Wow 0 nothing.
    struct Case { float wow, flutter, bound; };
    for (const auto& c : { Case { 100.0f, 0.0f, 0.05f }, Case { 100.0f, 100.0f, 0.05f }, Case { 40.0f, 0.0f, 0.02f }, Case { 0.0f, 100.0f, 0.0f } })
    {
        Tape tape (48000.0, c.wow, c.flutter);
        const auto out = tape.run (std::vector<float> (48000, 0.0f));
        float loudest = 0.0f;
        for (float y : out)
            loudest = std::max (loudest, std::abs (y));
        EXPECT_LE (loudest, c.bound) << "wow " << c.wow;
        EXPECT_GE (loudest, 0.9f * c.bound) << "wow " << c.wow;
    }

    Tape tape (48000.0, 50.0f, 50.0f);
    EXPECT_EQ (tape.run (0.6f, 2), 0.6f);
}
