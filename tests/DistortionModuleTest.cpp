#include <gtest/gtest.h>
#include "ModuleSignals.h"
#include "engine/modules/DistortionModule.h"

using namespace ModuleSignals;

namespace
{
struct Distortion
{
    Distortion (double rate, float drive, float tone, float mix = 100.0f, float inputDb = 0.0f)
    {
        setKnob (module.frame, ParamIndex::distortionDrive, drive);
        setKnob (module.frame, ParamIndex::distortionTone, tone);
        setKnob (module.frame, ParamIndex::distortionMix, mix);
        setKnob (module.frame, ParamIndex::distortionInput, inputDb);
        setKnob (module.frame, ParamIndex::distortionOutput, 0.0f);
        module.prepare (spec (rate));
    }

    float run (float x, int channel = 0) { return processOneSample (module, x, channel, { 0, 1000, 0, 1000 }); }

    DistortionModule module;
};

// The tone filters' combined gain at a frequency, from the designs they are made with.
double toneGainAt (double frequency, double rate, float tone)
{
    using C = juce::dsp::IIR::Coefficients<float>;
    const float t = tone / 100.0f;
    return C::makeHighPass (rate, 80.0f + 400.0f * t, 1.2f)->getMagnitudeForFrequency (frequency, rate)
         * C::makePeakFilter (rate, 500.0f + 3000.0f * t, 2.0f, decibelsToGain ((t - 0.5f) * 12.0f))->getMagnitudeForFrequency (frequency, rate)
         * C::makeLowPass (rate, std::min (12000.0f - 8000.0f * t, 0.45f * (float) rate), 0.5f)->getMagnitudeForFrequency (frequency, rate);
}
} // namespace

TEST (DistortionModule, QuietSineAtDriveZeroTakesTheToneFiltersGain)
{
    // At Drive 0 a sine that stays below the 0.3 knee passes the shaper almost untouched (only
    // the part within 0.01 of zero is faded), so its level is the filters'.
    struct Case { double rate; float tone; double frequency, expectedDb; };
    const Case cases[] = {
        { 48000.0, 50.0f, 1000.0, toDecibels (toneGainAt (1000.0, 48000.0, 50.0f)) },
        { 48000.0, 50.0f, 150.0, toDecibels (toneGainAt (150.0, 48000.0, 50.0f)) },
        { 48000.0, 0.0f, 1000.0, toDecibels (toneGainAt (1000.0, 48000.0, 0.0f)) },
        { 48000.0, 100.0f, 3500.0, toDecibels (toneGainAt (3500.0, 48000.0, 100.0f)) },
        { 22050.0, 0.0f, 8000.0, toDecibels (toneGainAt (8000.0, 22050.0, 0.0f)) }, // low-pass held below 0.45 fs
    };

    for (const auto& c : cases)
    {
        Distortion d (c.rate, 0.0f, c.tone);
        const int n = (int) c.rate;
        const auto in = sine (c.frequency, c.rate, n, 0.2f);
        std::vector<float> out;
        for (float x : in)
            out.push_back (d.run (x));
        const double levelDb = toDecibels (amplitudeAt (out, c.frequency, c.rate, n / 2, n) / 0.2);
        EXPECT_NEAR (levelDb, c.expectedDb, 0.02) << "tone " << c.tone << " at " << c.frequency << " Hz, " << c.rate;
    }
    // Tone 50 is the flat peak: the 1 kHz level is within a fraction of a dB of unity.
    EXPECT_NEAR (toDecibels (toneGainAt (1000.0, 48000.0, 50.0f)), 0.0, 0.5);
}

TEST (DistortionModule, FoldTransfer)
{
    // Each further threshold of excess restarts the fold with the other sign.
    struct Case { float drive, x, expected; };
    const float t0 = 0.8f, t1 = 0.5f;
    const Case cases[] = {
        { 0.0f, 0.3f, 0.3f },          { 0.0f, t0, t0 },              { 0.0f, 1.5f * t0, 0.5f * t0 },
        { 0.0f, 2.0f * t0, -t0 },      { 0.0f, 2.5f * t0, -0.5f * t0 }, { 0.0f, 3.0f * t0, t0 },
        { 0.0f, -2.0f * t0, t0 },      { 0.0f, -1.25f * t0, -0.75f * t0 },
        { 1.0f, t1, t1 },              { 1.0f, 2.0f * t1, -t1 },      { 1.0f, -3.5f * t1, -0.5f * t1 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (DistortionModule::fold (c.x, c.drive), c.expected, 1.0e-5f) << c.x << " at drive " << c.drive;

    // Far beyond any whole count of thresholds the fold still lands within the threshold.
    for (float x : { 1.0e10f, -3.0e20f, 1.0e30f, std::numeric_limits<float>::max() })
        for (float drive : { 0.0f, 0.5f, 1.0f })
        {
            const float y = DistortionModule::fold (x, drive);
            EXPECT_TRUE (std::isfinite (y) && std::abs (y) <= 0.8f - 0.3f * drive + 1.0e-6f) << x << " -> " << y;
        }
}

TEST (DistortionModule, HugeInputsStayBoundedAndMixOffPasses)
{
    for (float drive : { 0.0f, 40.0f, 100.0f })
    {
        Distortion d (44100.0, drive, 30.0f, 100.0f, 24.0f);
        for (float x : { 1.0e30f, -1.0e30f, 5.0f, -0.9f })
            for (int i = 0; i < 200; ++i)
            {
                const float y = d.run (x * (i % 2 == 0 ? 1.0f : -1.0f));
                ASSERT_TRUE (std::isfinite (y) && std::abs (y) < 10.0f) << x << " at drive " << drive << " -> " << y;
            }
    }

    Distortion d (44100.0, 70.0f, 50.0f, 0.0005f);
    EXPECT_EQ (d.run (0.42f), 0.42f); // mix off: the input as it came
    EXPECT_EQ (d.run (0.42f, 2), 0.42f);
}
