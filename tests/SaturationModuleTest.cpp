/*
 * Checks SaturationModule at 48 kHz through the Saturation helper, which sets all five knobs
 * before prepare. The tests compare small-signal gain with the stages' linear parts and keep huge
 * inputs finite and under the make-up bound. They check pass-through on channels above 1 and at a
 * near-zero mix. They also match swept-knob runs bit for bit against shapeByBranches.
 */
#include <gtest/gtest.h>
#include "ModuleRunner.h"
#include "ModuleSignals.h"
#include "engine/modules/FastTanh.h"
#include "engine/modules/SaturationModule.h"

using namespace ModuleSignals;

namespace
{
constexpr double rate = 48000.0;
constexpr float makeUp = 1.4125375f;

struct Saturation
{
    Saturation (float drive, float warmth, float mix = 100.0f, float inputDb = 0.0f)
    {
        setKnob (module.frame, ParamIndex::saturationDrive, drive);
        setKnob (module.frame, ParamIndex::saturationWarmth, warmth);
        setKnob (module.frame, ParamIndex::saturationMix, mix);
        setKnob (module.frame, ParamIndex::saturationInput, inputDb);
        setKnob (module.frame, ParamIndex::saturationOutput, 0.0f);
        module.prepare (spec (rate));
    }

    float run (float x, int channel = 0) { return processOneSample (module, x, channel, { 0, 1000, 0, 1000 }); }

    std::vector<float> run (const std::vector<float>& in)
    {
        std::vector<float> out;
        for (float x : in)
            out.push_back (run (x));
        return out;
    }

    SaturationModule module;
};

double shelfGainAt (double frequency, float warmth)
{
    // A low shelf at 450 Hz and Q 0.707 whose boost in dB is Warmth/100 times 2.8183829, so Warmth
    // 0 is flat and Warmth 50 gives half the boost.
    auto design = juce::dsp::IIR::Coefficients<float>::makeLowShelf (rate, 450.0f, 0.707f,
                                                                      decibelsToGain (warmth / 100.0f * 2.8183829f));
    return design->getMagnitudeForFrequency (frequency, rate);
}
} // namespace

TEST (SaturationModule, SmallSignalGainFollowsTheStages)
{
    // Quiet sines leave the knee and limit stages alone: the gain is the shelf's, the drive
    // stage's linear part 1 - a + 0.8 a (1 + 6a) / (1 + 1.5a), and the make-up
    // 10^0.15 (1 + 0.5 d + 0.3 w).
    auto driveGain = [] (double a) { return 1.0 - a + 0.8 * a * (1.0 + 6.0 * a) / (1.0 + 1.5 * a); };
    // Each expected gain is makeUp times (1 + 0.5d + 0.3w) times the shelf and driveGain. For
    // Drive 50 it is 1.25 × (0.5 + 0.4·4/1.75) ≈ 1.25 × 1.414.
    struct Case { float drive, warmth, amplitude; double frequency, expected, tolerance; };
    const Case cases[] = {
        { 0.0f, 0.0f, 0.5f, 1000.0, makeUp, 1.0e-5 },       // flat shelf, every stage off below 0.8
        { 0.0f, 0.0f, 0.79f, 50.0, makeUp, 1.0e-5 },
        { 0.0f, 0.0f, 0.001f, 10000.0, makeUp, 1.0e-5 },
        { 0.0f, 100.0f, 0.001f, 20.0, makeUp * 1.3 * shelfGainAt (20.0, 100.0f), 1.0e-3 },
        { 0.0f, 50.0f, 0.001f, 5000.0, makeUp * 1.15 * shelfGainAt (5000.0, 50.0f), 1.0e-3 },
        { 50.0f, 0.0f, 0.001f, 1000.0, makeUp * 1.25 * driveGain (0.5), 2.0e-3 },
        { 100.0f, 0.0f, 0.001f, 1000.0, makeUp * 1.5 * driveGain (1.0), 2.0e-3 },
    };

    for (const auto& c : cases)
    {
        Saturation s (c.drive, c.warmth);
        // One second of sine, with the gain read over its second half so the shelf and envelope
        // have settled.
        const int n = (int) rate;
        const auto out = s.run (sine (c.frequency, rate, n, c.amplitude));
        const double gain = amplitudeAt (out, c.frequency, rate, n / 2, n) / c.amplitude;
        EXPECT_NEAR (gain / c.expected, 1.0, c.tolerance) << "drive " << c.drive << " warmth " << c.warmth << " at " << c.frequency;
    }
}

TEST (SaturationModule, BoundedForAnyInput)
{
    // The limit stage holds |y| at 1, so the wet part never exceeds the make-up of Drive and
    // Warmth at 100: 10^0.15 x 1.8.
    const float bound = makeUp * 1.8f;
    // Huge and sign-flipping samples, raised a further 24 dB by the Input knob, must still come
    // out finite and under the bound.
    const float inputs[] = { 1.0e30f, -1.0e30f, 1.0e10f, -3.0f, 2.0f, 0.9f, -1.0e30f, 1.0e30f };
    for (float drive : { 0.0f, 30.0f, 100.0f })
        for (float warmth : { 0.0f, 60.0f, 100.0f })
        {
            Saturation s (drive, warmth, 100.0f, 24.0f);
            for (float x : inputs)
                for (int ch = 0; ch < 2; ++ch)
                {
                    const float y = s.run (x, ch);
                    ASSERT_TRUE (std::isfinite (y) && std::abs (y) <= bound) << x << " at drive " << drive << " warmth " << warmth << " -> " << y;
                }
            // The filters carry the huge samples for a while but stay finite and bounded.
            for (int i = 0; i < 2000; ++i)
            {
                const float y = s.run (0.3f * std::sin (0.01f * (float) i));
                ASSERT_TRUE (std::isfinite (y) && std::abs (y) <= bound) << "after the huge inputs, sample " << i;
            }
        }
}

TEST (SaturationModule, PassesWhereItShouldAndKeepsItsStateAtMixOff)
{
    Saturation s (60.0f, 60.0f);
    for (int i = 0; i < 500; ++i)
        s.run (0.5f);
    // The envelope follows env·0.999 + |y|·0.001. So 500 samples of 0.5 lift it to about 1 −
    // 0.999^500 ≈ 0.39 of the shelved level, well over 0.1.
    const float envelope = s.module.getEnvelope (0);
    ASSERT_GT (envelope, 0.1f);

    EXPECT_EQ (s.run (0.37f, 2), 0.37f);  // channels above 1 pass
    EXPECT_EQ (s.run (-0.2f, 5), -0.2f);

    setKnob (s.module.frame, ParamIndex::saturationMix, 0.0005f);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ (s.run (0.8f), 0.8f);
    EXPECT_EQ (s.module.getEnvelope (0), envelope);

    // Output at -100 dB silences the wet part; the dry part of mix 50 remains.
    setKnob (s.module.frame, ParamIndex::saturationMix, 50.0f);
    setKnob (s.module.frame, ParamIndex::saturationOutput, -100.0f);
    // Mix 50 keeps half the dry input, 0.5 × 0.6 = 0.3, while the wet half is cut by 100 dB.
    EXPECT_FLOAT_EQ (s.run (0.6f), 0.3f);
}

namespace
{
// The shaper as plain per-sample arithmetic, a branch for every stage.
float shapeByBranches (float y, float d, float wn, float env)
{
    // Louder signals lower the drive: a = d·(1 − 0.3·env), with the factor clamped to [0.1, 1].
    // For example, env 0.5 gives 0.85·d.
    const float a = juce::jlimit (0.1f, 1.0f, 1.0f - 0.3f * env) * d;
    if (a >= 0.001f)
    {
        const float u = juce::jlimit (-3.0f, 3.0f, (1.0f + 6.0f * a) * y);
        const float u3 = u * u * u;
        const float t = fastTanh (0.8f * (u - u3 / 3.0f + u3 * u * u / 5.0f));
        // For small y, t ≈ 0.8(1 + 6a)y, so this blend gives y·driveGain(a), the linear law the
        // first test checks.
        y = y + (t / (1.0f + 1.5f * a) - y) * a;
    }
    const float h = 0.5f * d;
    if (h >= 0.001f)
    {
        // The knee starts at k = 0.7 − 0.2h, and the excess above it is divided by 1 + 3h. At
        // Drive 100, h = 0.5, k = 0.6 and the slope is 0.4.
        const float k = 0.7f - 0.2f * h;
        if (std::abs (y) > k)
            y = (y > 0.0f ? 1.0f : -1.0f) * (k + (std::abs (y) - k) / (1.0f + 3.0f * h));
    }
    if (wn >= 0.01f)
    {
        const float s = y > 0.0f ? 1.0f : -1.0f;
        const float y2 = y * y;
        y = y + 0.08f * wn * s * y2 + 0.04f * wn * s * y2 * y2;
    }
    const float c = 0.8f - 0.2f * d;
    // Above c, the excess passes through fastTanh scaled by 1 − c. c is 0.8 at Drive 0 and 0.6 at
    // Drive 100.
    if (std::abs (y) >= c)
        y = (y > 0.0f ? 1.0f : -1.0f) * (c + (1.0f - c) * fastTanh ((std::abs (y) - c) / (1.0f - c)));
    return y * makeUp * (1.0f + 0.5f * d + 0.3f * wn);
}
} // namespace

// A stretch at a time, with Drive and Warmth sweeping, the module gives bit for bit what the
// sample-by-sample law gives: the shelf designed again for every new Warmth, each channel
// through its own shelf, envelope and the plain shaper.
TEST (SaturationModule, SweepingKnobsGiveTheSampleBySampleLawExactly)
{
    const int len = 7000, slices = 3;
    // Each range is the knob's value at the slice end. Drive 0 to 0.3 crosses the a ≥ 0.001 and h
    // ≥ 0.001 branches, and Warmth 0 to 100 crosses wn ≥ 0.01.
    struct Case { float drive, driveRange, warmth, warmthRange; };
    const Case cases[] = { { 5.0f, 100.0f, 0.0f, 100.0f }, { 90.0f, 20.0f, 60.0f, 60.0f }, { 50.0f, 50.0f, 100.0f, 0.5f },
                           { 0.0f, 0.3f, 40.0f, 40.0f }, { 0.0f, 0.0f, 50.0f, 50.0f } };
    for (const auto& c : cases)
    {
        SaturationModule saturation;
        setKnob (saturation.frame, ParamIndex::saturationDrive, c.drive, c.driveRange);
        setKnob (saturation.frame, ParamIndex::saturationWarmth, c.warmth, c.warmthRange);
        setKnob (saturation.frame, ParamIndex::saturationMix, 100.0f);
        saturation.prepare (spec (rate, 2));

        std::vector<std::vector<float>> channels;
        for (int ch = 0; ch < 2; ++ch)
        {
            auto signal = sine (90.0 + 250.0 * ch, rate, len * slices, 1.3f);
            for (size_t i = 0; i < signal.size(); ++i)
                signal[i] *= i / 1300 % 3 == 1 ? 0.0005f : 1.0f;
            channels.push_back (signal);
        }
        const auto input = channels;
        // Runs of 311 samples do not divide 7000, so run edges land at varying points within the
        // slices.
        ModuleRunner::runInSlices (saturation, channels, len, { 311 });

        for (size_t ch = 0; ch < 2; ++ch)
        {
            BiquadStage shelf;
            float env = 0.0f;
            int mismatches = 0;
            for (int i = 0; i < len * slices; ++i)
            {
                // p restarts at each slice, matching the knob sweep from value to range over every
                // 7000 samples.
                const float p = (float) (i % len) / (float) len;
                const float wn = (c.warmth + (c.warmthRange - c.warmth) * p) / 100.0f;
                const float d = (c.drive + (c.driveRange - c.drive) * p) / 100.0f;
                // The filter is redesigned every sample for the swept Warmth while its state
                // carries on.
                shelf.setSecondOrder (juce::dsp::IIR::ArrayCoefficients<float>::makeLowShelf (rate, 450.0f, 0.707f, decibelsToGain (wn * 2.8183829f)));
                const float y = shelf.processSample (input[ch][(size_t) i]);
                env = env * 0.999f + std::abs (y) * 0.001f;
                const float x = input[ch][(size_t) i];
                // Mix 100 enters as 1.0, and x fills both dry slots of the dry-crossfade law.
                const float expected = mixLaw<MixLaw::dryCrossfade> (x, x, shapeByBranches (y, d, wn, env), 1.0f, 1.0f);
                if (channels[ch][(size_t) i] != expected && mismatches++ < 3)
                    ADD_FAILURE() << "drive " << c.drive << ", warmth " << c.warmth << ": channel " << ch << " sample " << i;
            }
            EXPECT_EQ (mismatches, 0);
        }
    }
}
