/*
 * Tests GateModule's envelope, its threshold, its time-constant coefficients and its mix and gain
 * handling, one sample at a time. A small wrapper sets the mix, threshold, attack and release
 * knobs, prepares the module and feeds single samples. expectedCoefficient rebuilds the one-pole
 * coefficient the module is expected to use, and the step tests compare the output with
 * closed-form attack and release curves built from it.
 */
#include <gtest/gtest.h>
#include "ModuleSignals.h"
#include "engine/modules/GateModule.h"

using namespace ModuleSignals;

namespace
{
// A gate at full mix and unity gains, prepared at the rate.
struct Gate
{
    explicit Gate (double rate, float thresholdDb = -30.0f, float attackMs = 1.0f, float releaseMs = 50.0f)
    {
        setKnob (gate.frame, ParamIndex::gateMix, 100.0f);
        setKnob (gate.frame, ParamIndex::gateThreshold, thresholdDb);
        setKnob (gate.frame, ParamIndex::gateAttack, attackMs);
        setKnob (gate.frame, ParamIndex::gateRelease, releaseMs);
        gate.prepare (spec (rate));
    }

    float run (float x, int channel = 0) { return processOneSample (gate, x, channel, { 0, 1000, 0, 1000 }); }

    GateModule gate;
};

double expectedCoefficient (double ms, double rate)
{
    // The time in ms becomes a sample count, floored at 0.1 ms, and the coefficient is
    // exp(-1/samples) capped at 0.999: 10 ms at 44.1 kHz is 441 samples, giving exp(-1/441).
    return std::min (std::exp (-1.0 / (std::max (ms, 0.1) * 0.001 * rate)), 0.999);
}
} // namespace

// A DC step above the threshold opens the envelope as 1 - a^n; dropping below closes it as e0 r^n.
struct StepCase { double rate; float attackMs, releaseMs; };

class GateStep : public ::testing::TestWithParam<StepCase> {};

TEST_P (GateStep, FollowsTheEnvelopeFormulas)
{
    const auto c = GetParam();
    Gate g (c.rate, -30.0f, c.attackMs, c.releaseMs);
    const double a = expectedCoefficient (c.attackMs, c.rate);
    const double r = expectedCoefficient (c.releaseMs, c.rate);

    const float high = 0.5f; // -6 dB, well above -30 dB
    for (int n = 1; n <= 2000; ++n)
    {
        const float y = g.run (high);
        // Checking every 97th sample over 2000 probes the curve at uneven points.
        if (n % 97 == 0)
        {
            ASSERT_NEAR (y, high * (1.0 - std::pow (a, n)), 2.0e-4) << "attack sample " << n;
        }
    }

    // The release curve starts from whatever envelope the attack reached, read back rather than
    // assumed to be 1.
    const double e0 = g.gate.getEnvelope (0);
    const float low = 0.001f; // -60 dB, below the threshold
    for (int n = 1; n <= 2000; ++n)
    {
        const float y = g.run (low);
        if (n % 97 == 0)
        {
            // Dividing the output by the input level isolates the envelope, which should decay as
            // e0 times r to the n.
            ASSERT_NEAR (y / low, e0 * std::pow (r, n), 2.0e-4) << "release sample " << n;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Cases, GateStep, ::testing::Values (StepCase { 44100.0, 1.0f, 50.0f },
                                                              StepCase { 48000.0, 5.0f, 10.0f },
                                                              StepCase { 96000.0, 0.1f, 500.0f },
                                                              StepCase { 44100.0, 20.0f, 15.0f }),
                          [] (const auto& testInfo)
                          {
                              const auto& c = testInfo.param;
                              // The attack time is scaled by 10 before truncation, so 0.1 ms still
                              // gets a distinct name, attack1, rather than attack0.
                              return "rate" + std::to_string ((int) c.rate) + "_attack" + std::to_string ((int) (c.attackMs * 10))
                                   + "_release" + std::to_string ((int) c.releaseMs);
                          });

TEST (GateModule, CoefficientsFollowTheTimeAndStopAtTheCap)
{
    struct Case { double rate; float ms; double expected; };
    // The 0.999 cap is reached near 1000 samples: 22 ms at 44.1 kHz is 970.2 samples and stays
    // under it, while 50 ms, 2205 samples, is capped; at 88.2 kHz the same 970.2 samples is 11 ms,
    // and 12 ms is over.
    const Case cases[] = {
        { 44100.0, 0.05f, std::exp (-1.0 / 4.41) },  // below 0.1 ms acts as 0.1 ms
        { 44100.0, 0.1f, std::exp (-1.0 / 4.41) },
        { 44100.0, 10.0f, std::exp (-1.0 / 441.0) },
        { 44100.0, 22.0f, std::exp (-1.0 / 970.2) }, // just under the cap
        { 44100.0, 50.0f, 0.999 },                   // capped
        { 44100.0, 500.0f, 0.999 },
        { 88200.0, 11.0f, std::exp (-1.0 / 970.2) },
        { 88200.0, 12.0f, 0.999 },
    };

    for (const auto& c : cases)
    {
        GateModule gate;
        gate.prepare (spec (c.rate));
        gate.setTimeConstants (c.ms, c.ms);
        EXPECT_NEAR (gate.getAttackCoefficient(), c.expected, 1.0e-6) << c.ms << " ms at " << c.rate;
        EXPECT_NEAR (gate.getReleaseCoefficient(), c.expected, 1.0e-6) << c.ms << " ms at " << c.rate;
    }
}

TEST (GateModule, OpensOnlyAboveTheThreshold)
{
    // A level exactly at the threshold counts as below it.
    const float atThreshold = 0.1f;
    const float thresholdDb = gainToDecibels (atThreshold, 1.0e-8f);

    struct Case { float amplitude; bool opens; };
    for (const auto& c : { Case { 0.2f, true }, Case { atThreshold * 1.001f, true }, Case { atThreshold, false }, Case { 0.05f, false } })
    {
        Gate g (44100.0, thresholdDb);
        float y = 0.0f;
        // 4410 samples is 100 ms at 44.1 kHz, long enough with a 1 ms attack and a 50 ms release
        // for the envelope to settle fully open or fully closed.
        for (int n = 0; n < 4410; ++n)
            y = g.run (c.amplitude);
        // The tolerance scales with the amplitude, so small levels are judged as strictly as large
        // ones.
        EXPECT_NEAR (y, c.opens ? c.amplitude : 0.0f, 1.0e-3f * c.amplitude) << c.amplitude;
    }
}

TEST (GateModule, MixInputOutputAndChannels)
{
    struct Case { float mix, inputDb, outputDb; int channel; float expected; };
    const float x = 0.01f; // -40 dB: below the -30 dB threshold, so the gate stays closed
    // In the last case the 24 dB input gain lifts -40 dB to -16 dB, above the threshold, so the
    // gate opens and the -6 dB output gain applies; at mix 0 neither gain changes the result.
    const Case cases[] = {
        { 100.0f, 0.0f, 0.0f, 0, 0.0f },      // closed: silence
        { 50.0f, 0.0f, 0.0f, 1, 0.5f * x },   // half the dry signal remains
        { 0.0f, 12.0f, 12.0f, 0, x },         // mix off: the input as it came, no gains
        { 100.0f, 0.0f, 0.0f, 2, x },         // channels above 1 pass
        { 100.0f, 24.0f, -6.0f, 0, x * decibelsToGain (24.0f) * decibelsToGain (-6.0f) }, // gained input opens it
    };

    for (const auto& c : cases)
    {
        Gate g (48000.0);
        setKnob (g.gate.frame, ParamIndex::gateMix, c.mix);
        setKnob (g.gate.frame, ParamIndex::gateInput, c.inputDb);
        setKnob (g.gate.frame, ParamIndex::gateOutput, c.outputDb);
        float y = 0.0f;
        // One second at 48 kHz lets the envelope settle before the last sample is read.
        for (int n = 0; n < 48000; ++n)
            y = g.run (x, c.channel);
        EXPECT_NEAR (y, c.expected, 1.0e-5f) << "mix " << c.mix << " channel " << c.channel;
    }
}
