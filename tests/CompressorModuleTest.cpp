#include <gtest/gtest.h>
#include "ModuleSignals.h"
#include "engine/modules/CompressorModule.h"

using namespace ModuleSignals;

namespace
{
struct Compressor
{
    Compressor (float thresholdDb = -12.0f, float ratio = 4.0f, float attackMs = 1.0f, float releaseMs = 100.0f,
                double rate = 48000.0)
    {
        setKnob (comp.frame, ParamIndex::compressorMix, 100.0f);
        setKnob (comp.frame, ParamIndex::compressorThreshold, thresholdDb);
        setKnob (comp.frame, ParamIndex::compressorRatio, ratio);
        setKnob (comp.frame, ParamIndex::compressorAttack, attackMs);
        setKnob (comp.frame, ParamIndex::compressorRelease, releaseMs);
        comp.prepare (spec (rate));
    }

    float run (float x, int channel = 0) { return processOneSample (comp, x, channel, { 0, 1, 0, 1 }); }

    // Output level in dB for a steady input at levelDb, once the detector has settled.
    double steadyGainDb (double levelDb, int samples = 24000)
    {
        const float x = (float) std::pow (10.0, levelDb / 20.0);
        float y = 0.0f;
        for (int i = 0; i < samples; ++i)
            y = run (x);
        return toDecibels (y) - levelDb;
    }

    CompressorModule comp;
};

// The static curve worked out independently in double precision: an exponential knee from the
// threshold to 2 dB above it whose slope in dB meets the ratio line's at its top, found by a
// plain bisection to full precision.
struct Curve
{
    Curve (double thresholdDb, double ratio) : T (thresholdDb), r (1.0 / ratio)
    {
        t = std::pow (10.0, T / 20.0);
        u = std::pow (10.0, (T + 2.0) / 20.0);
        // dB slope of the knee at its top, falling with k.
        auto slope = [&] (double kk) { return kk * u / (std::exp ((u - t) * kk) * (t * kk + 1.0) - 1.0); };
        double lo = std::log (0.1), hi = std::log (10000.0);
        for (int i = 0; i < 200; ++i)
        {
            const double mid = 0.5 * (lo + hi);
            (slope (std::exp (mid)) < r ? hi : lo) = mid;
        }
        k = std::exp (0.5 * (lo + hi));
        topDb = 20.0 * std::log10 ((1.0 - std::exp (-(u - t) * k)) / k + t);
    }

    double outputDb (double levelDb) const
    {
        const double a = std::pow (10.0, levelDb / 20.0);
        if (a < t)
            return levelDb;
        if (a < u)
            return 20.0 * std::log10 ((1.0 - std::exp (-(a - t) * k)) / k + t);
        return (levelDb - T - 2.0) * r + topDb;
    }

    double makeupDb() const { return -0.6 * outputDb (0.0); }

    double T, r, t = 0, u = 0, k = 0, topDb = 0;
};
} // namespace

TEST (CompressorModule, StaticCurveAtSteadyLevels)
{
    struct Case { float thresholdDb, ratio; };
    for (const auto& c : { Case { -12.0f, 4.0f }, Case { -24.0f, 2.0f }, Case { -6.0f, 10.0f }, Case { -40.0f, 20.0f },
                           Case { 0.0f, 4.0f }, Case { -30.0f, 1.5f } })
    {
        const Curve curve (c.thresholdDb, c.ratio);
        for (const double level : { -50.0, -30.0, (double) c.thresholdDb + 0.5, (double) c.thresholdDb + 1.5,
                                    (double) c.thresholdDb + 3.0, -3.0, 0.0, 6.0 })
        {
            Compressor comp (c.thresholdDb, c.ratio);
            const double expected = curve.outputDb (level) - level + curve.makeupDb();
            EXPECT_NEAR (comp.steadyGainDb (level), expected, 0.02)
                << "threshold " << c.thresholdDb << " ratio " << c.ratio << " level " << level;
        }
    }
}

TEST (CompressorModule, DefaultsAndThresholdZeroGiveTheKnownMakeup)
{
    // Full scale at the defaults comes out near -8.4 dB before a makeup of about +5 dB.
    Compressor defaults;
    EXPECT_NEAR (defaults.comp.getMakeupGain(), 1.79f, 0.01f);
    EXPECT_NEAR (toDecibels (defaults.comp.computeGain (1.0f)), -8.4, 0.05);
    EXPECT_NEAR (defaults.steadyGainDb (-40.0), toDecibels (defaults.comp.getMakeupGain()), 1.0e-3);

    Compressor atZero (0.0f, 4.0f);
    EXPECT_NEAR (atZero.comp.getMakeupGain(), 1.0f, 1.0e-5f);
    EXPECT_NEAR (atZero.comp.getKneeTopGain(), std::pow (10.0f, 0.1f), 1.0e-5f);
}

TEST (CompressorModule, RatioOneIsUnity)
{
    for (const float threshold : { -60.0f, -24.0f, -12.0f, 0.0f })
        for (const double level : { -70.0, -40.0, -12.0, -6.0, -1.0, 0.0 })
        {
            Compressor comp (threshold, 1.0f);
            EXPECT_NEAR (comp.steadyGainDb (level), 0.0, 0.01) << "threshold " << threshold << " level " << level;
        }
}

TEST (CompressorModule, AttackTimeScalesTheFallOnALevelStep)
{
    // A step from -60 dB to 0 dB: the time the gain takes to cover 90 % of its fall in dB grows
    // in proportion to Attack.
    const double rate = 48000.0;
    std::vector<double> perMs;
    for (const float attackMs : { 1.0f, 5.0f, 20.0f, 80.0f })
    {
        Compressor comp (-30.0f, 10.0f, attackMs, 100.0f, rate);
        comp.steadyGainDb (-60.0, 4800);
        const double finalDb = Compressor (-30.0f, 10.0f, attackMs, 100.0f, rate).steadyGainDb (0.0, (int) (rate * 2));
        const double makeupDb = toDecibels (comp.comp.getMakeupGain());

        int n = 0;
        while (n < (int) rate && toDecibels (comp.run (1.0f)) > makeupDb + 0.9 * (finalDb - makeupDb))
            ++n;
        perMs.push_back (n / (attackMs * 0.001 * rate));
    }
    for (size_t i = 1; i < perMs.size(); ++i)
        EXPECT_NEAR (perMs[i], perMs[0], 0.1 * perMs[0]) << "attack case " << i;
    // Quicker than the attack time itself: the fall speeds up with its depth.
    EXPECT_LT (perMs[0], 1.0);
}

TEST (CompressorModule, ReleaseRisesFiveDecibelsPerReleaseTime)
{
    const double rate = 48000.0;
    for (const float releaseMs : { 50.0f, 100.0f, 400.0f })
    {
        Compressor comp (-40.0f, 20.0f, 1.0f, releaseMs, rate);
        comp.steadyGainDb (6.0, 9600); // about 40 dB of reduction
        const float quiet = 0.001f;     // -60 dB, under the threshold
        const double makeupDb = toDecibels (comp.comp.getMakeupGain());
        auto reductionDb = [&] { return toDecibels (comp.run (quiet) / quiet) - makeupDb; };

        int n = 0;
        while (reductionDb() < -30.0)
            ++n;
        const int start = n;
        while (reductionDb() < -20.0)
            ++n;
        const double ms = (n - start) / rate * 1000.0;
        EXPECT_NEAR (ms, 2.0 * releaseMs, 0.03 * 2.0 * releaseMs) << "release " << releaseMs;
    }
}

TEST (CompressorModule, ChannelsKeepTheirOwnDetectors)
{
    Compressor comp;
    for (int i = 0; i < 4800; ++i)
    {
        comp.run (1.0f, 0);
        comp.run (0.01f, 1);
    }
    EXPECT_NEAR (toDecibels (comp.run (0.01f, 1) / 0.01f), toDecibels (comp.comp.getMakeupGain()), 1.0e-3);
    EXPECT_LT (toDecibels (comp.run (1.0f, 0)), 0.0);
    // Channels above 1 share the second detector.
    EXPECT_NEAR (comp.run (0.01f, 5) / 0.01f, comp.comp.getMakeupGain(), 1.0e-4);
}
