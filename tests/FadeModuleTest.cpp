/*
 * Checks the fade module one sample or one run at a time against the fade law worked out by hand.
 * The Fade helper sets full mix, Volume and its twin, the curve and the follow mode, then prepares
 * the module, so every test reads the output through at() or through runs on its module. Curve and
 * ramp tests place a single sample at a chosen slice position; the last test builds the expected
 * output sample by sample and compares it bit for bit with runs cut at uneven lengths.
 */
#include <gtest/gtest.h>
#include "ModuleRunner.h"
#include "ModuleSignals.h"
#include "engine/modules/FadeModule.h"

using namespace ModuleSignals;

namespace
{
struct Fade
{
    // Knobs and follow mode are set before prepare; volRangeDb becomes Volume's twin, the end its
    // sweep moves toward.
    Fade (double rate, int follow, float volDb, float volRangeDb, float curve)
    {
        setKnob (module.frame, ParamIndex::fadeMix, 100.0f);
        setKnob (module.frame, ParamIndex::fadeVol, volDb, volRangeDb);
        setWhole (module.frame, ParamIndex::fadeCurve, curve);
        module.frame.setFollowMode (follow);
        module.prepare (spec (rate));
    }

    // Stutter and refresh positions are the same, so either follow mode sees the same progress pos
    // / len.
    float at (float x, int pos, int len) { return processOneSample (module, x, 0, { pos, len, pos, len }); }

    FadeModule module;
};
} // namespace

TEST (FadeModule, CurvesShapeTheVolumeSweep)
{
    // Volume sweeps -60.1 dB -> 0 dB; the output level in dB is -60.1 x (1 - curve (p)).
    struct Case { float curve; double p; double curved; };
    // s25 is about 0.146, the S-curve's value a quarter of the way in.
    const double s25 = (std::sin (-0.25 * juce::MathConstants<double>::pi) + 1.0) * 0.5;
    const Case cases[] = {
        { 0.0f, 0.5, 0.5 },  { 1.0f, 0.5, 0.25 },   { 2.0f, 0.5, 0.5 },
        { 0.0f, 0.25, 0.25 }, { 1.0f, 0.25, 0.0625 }, { 2.0f, 0.25, s25 },
        { 2.0f, 0.75, 1.0 - s25 }, // the S-curve is symmetric about mid-slice
        { 1.7f, 0.5, 0.25 },       // a fractional curve acts as its whole part
    };

    const int len = 48000;
    for (const auto& c : cases)
    {
        for (int follow : { followStutter, followRefresh })
        {
            Fade fade (48000.0, follow, -60.1f, 0.0f, c.curve);
            // Example: curve 1 at p 0.5 gives 0.25, so the expected level is -60.1 x 0.75 =
            // -45.075 dB.
            const float y = fade.at (1.0f, (int) (c.p * len), len);
            EXPECT_NEAR (toDecibels (y), -60.1 * (1.0 - c.curved), 0.01) << "curve " << c.curve << " p " << c.p;
        }
    }
}

TEST (FadeModule, RampsAtTheEdges)
{
    // With value and twin equal the curve has no effect and only the 10 ms ramps act.
    const int len = 9600, r = 480;
    // A 480-sample ramp is 10 ms at 48 kHz; at r / 3 the rise is sin (pi/6) = 0.5.
    const double halfPi = juce::MathConstants<double>::halfPi;
    struct Case { int follow; int pos; double expected; };
    const Case cases[] = {
        { followStutter, 0, 0.0 },
        { followStutter, r / 3, std::sin (halfPi / 3.0) },
        { followStutter, len / 2, 1.0 },
        { followStutter, len - r / 3, std::cos (halfPi * 2.0 / 3.0) },
        { followRefresh, r / 3, std::sin (halfPi / 3.0) },
        { followRefresh, len - r / 3, std::pow (std::cos (halfPi * 2.0 / 3.0), 2.0) },
        { followRefresh, len - 1, std::pow (std::cos (halfPi * (r - 1.0) / r), 2.0) },
    };

    for (const auto& c : cases)
    {
        Fade fade (48000.0, c.follow, -6.0f, -6.0005f, 0.0f);
        // The expected shape is scaled by the -6 dB gain; the tolerance absorbs the twin's tiny
        // offset.
        EXPECT_NEAR (fade.at (1.0f, c.pos, len), c.expected * decibelsToGain (-6.0f), 1.0e-5) << c.follow << " at " << c.pos;
    }
}

TEST (FadeModule, PassesWhenInactiveOrWithoutLengths)
{
    struct Case { int follow; int stutterLen, refreshLen; float mix; double expected; };
    const Case cases[] = {
        { followInactive, 4800, 4800, 100.0f, 0.3 },
        { followStutter, 0, 4800, 100.0f, 0.3 },
        { followStutter, 4800, 0, 100.0f, 0.3 },
        { followStutter, 4800, 4800, 0.0f, 0.3 * decibelsToGain (6.0f) * decibelsToGain (-3.0f) }, // mix off: gains only
    };
    for (const auto& c : cases)
    {
        // Input and Output gains of +6 and -3 dB do not show when the fade passes: only mix off
        // applies them.
        Fade fade (48000.0, c.follow, -60.1f, -60.1f, 0.0f);
        setKnob (fade.module.frame, ParamIndex::fadeMix, c.mix);
        setKnob (fade.module.frame, ParamIndex::fadeInput, 6.0f);
        setKnob (fade.module.frame, ParamIndex::fadeOutput, -3.0f);
        EXPECT_NEAR (processOneSample (fade.module, 0.3f, 0, { 2400, c.stutterLen, 2400, c.refreshLen }), c.expected, 1.0e-6);
    }
}

// While Volume and Mix sweep or hold, runs of one, two and three channels cut at uneven lengths
// give, bit for bit, the fade's law one sample at a time: the curved progress moves the knobs,
// the volume is silent at its bottom, and the edge ramps act as factors.
TEST (FadeModule, SweepingRunsFollowTheLawSampleBySample)
{
    struct Case { int channels, follow; float curve, vol, volTwin, mix, mixTwin; };
    const Case cases[] = {
        { 2, followStutter, 2.0f, -12.02f, 0.0f, 50.0f, 0.0f },
        { 1, followRefresh, 1.0f, 0.0f, -60.1f, 0.0f, 100.0f },
        { 3, followStutter, 0.0f, -60.1f, -20.0f, 100.0f, 100.0f },
        { 2, followRefresh, 0.0f, -6.0f, -6.0f, 80.0f, 80.0f },
    };
    const int sliceLength = 2000;
    const double rate = 48000.0;
    for (const auto& c : cases)
    {
        Fade fade (rate, c.follow, c.vol, c.volTwin, c.curve);
        setKnob (fade.module.frame, ParamIndex::fadeMix, c.mix, c.mixTwin);
        juce::Random random (5);
        // 4900 samples span two whole slices and part of a third, so positions wrap back to zero.
        auto signal = noiseChannels (random, c.channels, 2 * sliceLength + 900, 0.9f);
        auto expected = signal;

        EdgeRamp ramp;
        ramp.setRampLength (rate, (int) (rate * 0.01));
        // Without a sweep, progress stays at zero and the knobs keep their first values.
        const bool sweeps = c.vol != c.volTwin || c.mix != c.mixTwin;
        for (int i = 0; i < (int) expected[0].size(); ++i)
        {
            const int pos = i % sliceLength;
            const float p = sweeps ? FadeModule::applyCurve ((float) pos / (float) sliceLength, (int) c.curve) : 0.0f;
            const float m = getModulatedValue (c.mix, c.mixTwin, p), v = getModulatedValue (c.vol, c.volTwin, p);
            // Samples with mix off are skipped and keep their input value.
            if (std::abs (m) < 0.001f)
                continue;
            // Volume at or below -60.1 dB counts as silence rather than its decibel gain.
            const float gain = v <= -60.1f ? 0.0f : decibelsToGain (v);
            // Refresh mode multiplies by the out ramp a second time, which gives the squared
            // cosine seen in RampsAtTheEdges.
            const float rampOut = c.follow == followRefresh ? ramp.applyOut (1.0f, pos, sliceLength) : 1.0f;
            for (auto& channel : expected)
            {
                float& x = channel[(size_t) i];
                x = mixLaw<MixLaw::gainedCrossfade> (x, x, ((x * gain) * ramp.applyInOut (1.0f, pos, sliceLength)) * rampOut, m / 100.0f, 1.0f);
            }
        }

        // Runs of 300, 77, 1, 512 and 130 samples cut across slice boundaries and test that state
        // carries between calls.
        ModuleRunner::runInSlices (fade.module, signal, sliceLength, { 300, 77, 1, 512, 130 });
        int wrong = 0;
        // Only the first three mismatches are reported in detail; the count covers them all.
        for (size_t ch = 0; ch < signal.size(); ++ch)
            for (size_t i = 0; i < signal[0].size(); ++i)
                if (signal[ch][i] != expected[ch][i] && wrong++ < 3)
                    ADD_FAILURE() << c.channels << " channels, curve " << c.curve << ", channel " << ch << " sample " << i << ": "
                                  << signal[ch][i] << " in place of " << expected[ch][i];
        EXPECT_EQ (wrong, 0) << c.channels << " channels, curve " << c.curve;
    }
}
