#include <gtest/gtest.h>
#include <cstring>
#include "ModuleRunner.h"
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

namespace
{
// The shaper as plain per-sample arithmetic: truncation and the float remainder in the fold,
// a branch for every stage.
float foldByRemainder (float y, float d)
{
    const float threshold = 0.8f - 0.3f * d;
    const float magnitude = std::abs (y);
    if (! (magnitude > threshold))
        return y;
    const float excess = magnitude - threshold;
    const float folds = std::trunc (excess / threshold);
    const float rest = juce::jlimit (0.0f, threshold, excess - folds * threshold);
    const float v = std::fmod (folds, 2.0f) != 0.0f ? rest - threshold : threshold - rest;
    return y > 0.0f ? v : -v;
}

float shapeByBranches (float y, float d)
{
    y = foldByRemainder (y, d);
    const float knee = 0.3f + 0.4f * d;
    if (std::abs (y) >= knee)
    {
        const float e = std::abs (y) - knee;
        const float k = 5.0f + 20.0f * d;
        y = (y > 0.0f ? 1.0f : -1.0f) * ((1.0f - d) * (knee + e * (1.0f - std::exp (-k * e)) / k) + d * knee);
    }
    if (d >= 0.01f)
    {
        const float y3 = y * y * y;
        y = juce::jlimit (-1.5f, 1.5f, (1.0f - 0.3f * d) * y + 0.5f * d * y3 - 0.2f * d * y3 * y * y);
    }
    const float h = 0.5f * d;
    if (h >= 0.01f)
    {
        const float y2 = y * y, y3 = y2 * y, y5 = y3 * y2;
        y = y + 0.3f * h * y3 + 0.1f * h * y5 + 0.05f * h * y5 * y2;
    }
    const float floorLevel = 0.01f - 0.008f * d;
    if (std::abs (y) <= floorLevel)
    {
        const float r = std::abs (y) / floorLevel;
        y = y * r * r * r;
    }
    return y;
}

bool sameBits (float a, float b) { return std::memcmp (&a, &b, sizeof (float)) == 0 || (std::isnan (a) && std::isnan (b)); }
} // namespace

// The fold counts whole thresholds through an integer: at every magnitude, from the thresholds
// themselves to the largest floats and infinity, it gives what truncation and the float
// remainder give, bit for bit, and so does the whole shaper.
TEST (DistortionModule, ShaperGivesThePlainArithmeticBitForBit)
{
    std::vector<float> inputs { 0.0f, 0.8f, 1.6f, 2.4f, 0.5f, 1.0f, 1.5f, 8388608.0f, 16777216.0f, 16777218.0f, 2147483648.0f,
                                4294967296.0f, 1.0e30f, std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity() };
    for (float x = 1.0e-4f; x <= std::numeric_limits<float>::max(); x *= 1.0009f)
        inputs.push_back (x);
    for (float d : { 0.0f, 0.005f, 0.02f, 0.3f, 0.5f, 0.77f, 1.0f })
    {
        const float threshold = 0.8f - 0.3f * d;
        for (float n = 1.0f; n < 1.0e7f; n = n * 1.7f + 1.0f)
            for (float x : { n * threshold, std::nextafter (n * threshold, 0.0f), std::nextafter (n * threshold, 1.0e38f) })
                inputs.push_back (x);
        int mismatches = 0;
        for (float magnitude : inputs)
            for (float x : { magnitude, -magnitude })
                if (! (sameBits (DistortionModule::fold (x, d), foldByRemainder (x, d)) && sameBits (DistortionModule::shape (x, d), shapeByBranches (x, d)))
                    && mismatches++ < 3)
                    ADD_FAILURE() << x << " at drive " << d;
        EXPECT_EQ (mismatches, 0);
    }
}

// A stretch at a time, with Drive and Tone sweeping, the module gives bit for bit what the
// sample-by-sample law gives: the three filters designed again for every new Tone, each
// channel through its own filters and the plain shaper.
TEST (DistortionModule, SweepingKnobsGiveTheSampleBySampleLawExactly)
{
    const double rate = 48000.0;
    const int len = 7000, slices = 3;
    struct Case { float drive, driveRange, tone, toneRange; };
    const Case cases[] = { { 10.0f, 95.0f, 0.0f, 100.0f }, { 80.0f, 5.0f, 70.0f, 70.0f }, { 40.0f, 40.0f, 90.0f, 15.0f },
                           { 0.0f, 2.0f, 30.0f, 60.0f }, { 0.0f, 0.0f, 50.0f, 50.0f } };
    for (const auto& c : cases)
    {
        DistortionModule distortion;
        setKnob (distortion.frame, ParamIndex::distortionDrive, c.drive, c.driveRange);
        setKnob (distortion.frame, ParamIndex::distortionTone, c.tone, c.toneRange);
        setKnob (distortion.frame, ParamIndex::distortionMix, 100.0f);
        distortion.prepare (spec (rate, 2));

        std::vector<std::vector<float>> channels;
        for (int ch = 0; ch < 2; ++ch)
        {
            auto signal = sine (110.0 + 330.0 * ch, rate, len * slices, 0.9f);
            const auto upper = sine (2500.0 + 900.0 * ch, rate, len * slices, 0.3f);
            for (size_t i = 0; i < signal.size(); ++i)
                signal[i] = (signal[i] + upper[i]) * (i / 1100 % 3 == 1 ? 0.004f : 1.0f);
            channels.push_back (signal);
        }
        const auto input = channels;
        ModuleRunner::runInSlices (distortion, channels, len, { 311 });

        using Design = juce::dsp::IIR::ArrayCoefficients<float>;
        for (size_t ch = 0; ch < 2; ++ch)
        {
            BiquadStage highPass, peak, lowPass;
            int mismatches = 0;
            for (int i = 0; i < len * slices; ++i)
            {
                const float p = (float) (i % len) / (float) len;
                const float tone = c.tone + (c.toneRange - c.tone) * p;
                const float d = (c.drive + (c.driveRange - c.drive) * p) / 100.0f;
                const float t = tone / 100.0f;
                highPass.setSecondOrder (Design::makeHighPass (rate, 80.0f + 400.0f * t, 1.2f));
                peak.setSecondOrder (Design::makePeakFilter (rate, 500.0f + 3000.0f * t, 2.0f, decibelsToGain ((t - 0.5f) * 12.0f)));
                lowPass.setSecondOrder (Design::makeLowPass (rate, 12000.0f - 8000.0f * t, 0.5f));
                const float y = shapeByBranches (highPass.processSample (input[ch][(size_t) i]) * (1.0f + 12.0f * d), d);
                const float wet = (1.0f - 0.3f * d) * lowPass.processSample (peak.processSample (y));
                const float x = input[ch][(size_t) i];
                if (! sameBits (channels[ch][(size_t) i], mixLaw<MixLaw::dryCrossfade> (x, x, wet, 1.0f, 1.0f)) && mismatches++ < 3)
                    ADD_FAILURE() << "drive " << c.drive << ", tone " << c.tone << ": channel " << ch << " sample " << i;
            }
            EXPECT_EQ (mismatches, 0);
        }
    }
}
