#include <gtest/gtest.h>
#include "ModuleSignals.h"
#include "engine/modules/LimiterModule.h"

using namespace ModuleSignals;

namespace
{
constexpr double rate = 48000.0;
constexpr int preparedBlock = 512;

struct Limiter
{
    explicit Limiter (float thresholdDb = -3.0f, float mix = 100.0f, float outputDb = 0.0f)
    {
        setKnob (limiter.frame, ParamIndex::limiterMix, mix);
        setKnob (limiter.frame, ParamIndex::limiterThreshold, thresholdDb);
        setKnob (limiter.frame, ParamIndex::limiterOutput, outputDb);
        limiter.prepare ({ rate, (juce::uint32) preparedBlock, 2 });
    }

    // Runs a stereo signal through in blocks of the given size; the same signal on both sides.
    std::vector<float> run (const std::vector<float>& x, int blockSize)
    {
        std::vector<float> y;
        juce::AudioBuffer<float> buffer (2, blockSize);
        for (size_t start = 0; start < x.size(); start += (size_t) blockSize)
        {
            const int n = (int) std::min ((size_t) blockSize, x.size() - start);
            buffer.setSize (2, n, false, false, true);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < n; ++i)
                    buffer.setSample (ch, i, x[start + (size_t) i]);
            limiter.processBlock (buffer, { 0, 1, 0, 1 });
            for (int i = 0; i < n; ++i)
            {
                EXPECT_EQ (buffer.getSample (0, i), buffer.getSample (1, i));
                y.push_back (buffer.getSample (0, i));
            }
        }
        return y;
    }

    LimiterModule limiter;
};

std::vector<float> loudNoise (int samples, float amplitude)
{
    juce::Random r (11);
    std::vector<float> x ((size_t) samples);
    for (auto& v : x)
        v = amplitude * (r.nextFloat() * 2.0f - 1.0f);
    return x;
}

// Below both of the limiter's stages its fixed output gain applies: 7.5 dB of the first stage's
// make-up, times the threshold's distance from full scale.
double quietGain (float thresholdDb) { return std::pow (10.0, 10.0 * 0.75 / 40.0) * std::pow (10.0, -thresholdDb / 20.0); }
} // namespace

TEST (LimiterModule, NoSampleLeavesAboveTheCeilingAtAnyBlockSize)
{
    // A +24 dB signal, in blocks smaller and larger than the prepared maximum.
    const auto x = loudNoise ((int) rate / 2, std::pow (10.0f, 24.0f / 20.0f));
    struct Case { float outputDb; float ceiling; };
    for (const auto& c : { Case { 0.0f, 1.0f }, Case { -6.0f, std::pow (10.0f, -0.3f) } })
        for (const int blockSize : { 1, 7, 64, 511, 512, 513, 1024, 4096, 24000 })
        {
            Limiter limiter (-3.0f, 100.0f, c.outputDb);
            const auto y = limiter.run (x, blockSize);
            float peak = 0.0f;
            for (float v : y)
                peak = std::max (peak, std::abs (v));
            EXPECT_LE (peak, c.ceiling * (1.0f + 1.0e-6f)) << "block " << blockSize << " output " << c.outputDb;
            EXPECT_GT (peak, 0.5f * c.ceiling) << "block " << blockSize;
        }
}

TEST (LimiterModule, AQuietSinePassesAtTheDerivedGain)
{
    for (const float threshold : { -3.0f, -1.0f, -12.0f, -24.0f })
        for (const int blockSize : { 64, 512, 2000 })
        {
            Limiter limiter (threshold);
            const auto x = sine (997.0, rate, (int) rate / 4, 0.003f); // about -50 dBFS
            const auto y = limiter.run (x, blockSize);
            const double gain = amplitudeAt (y, 997.0, rate, (int) rate / 8, (int) rate / 4) / 0.003;
            EXPECT_NEAR (toDecibels (gain), toDecibels (quietGain (threshold)), 0.01) << threshold << " block " << blockSize;
        }
}

TEST (LimiterModule, MixBlendsTheGainedDryBlockWithTheLimitedOne)
{
    // Mix 0 applies only the gains; Mix 50 averages the gained dry block and the limited block.
    const float inputDb = 6.0f;
    const auto x = loudNoise (4096, 1.0f);
    Limiter full (-3.0f, 100.0f);
    setKnob (full.limiter.frame, ParamIndex::limiterInput, inputDb);
    const auto limited = full.run (x, 512);

    for (const float mix : { 0.0f, 50.0f })
    {
        Limiter half (-3.0f, mix);
        setKnob (half.limiter.frame, ParamIndex::limiterInput, inputDb);
        const auto y = half.run (x, 512);
        const float m = mix / 100.0f, g = decibelsToGain (inputDb);
        for (size_t i = 0; i < x.size(); i += 37)
            ASSERT_NEAR (y[i], (1.0f - m) * g * x[i] + (mix > 0.0f ? m * limited[i] : 0.0f), 1.0e-5f) << mix << " at " << i;
    }
}

TEST (LimiterModule, NonFiniteSamplesDoNotStickInTheState)
{
    Limiter limiter (-6.0f);
    auto x = loudNoise (2048, 4.0f);
    x[100] = std::numeric_limits<float>::quiet_NaN();
    x[700] = std::numeric_limits<float>::infinity();
    x[701] = -std::numeric_limits<float>::infinity();
    const auto y = limiter.run (x, 512);
    for (size_t i = 0; i < y.size(); ++i)
        ASSERT_TRUE (std::isfinite (y[i]) && std::abs (y[i]) <= 1.0f) << i;

    // Afterwards the limiter behaves as it did: a quiet sine comes through at its usual gain.
    // (The first stage's 200 ms release needs a second or so to let go of the loud part.)
    const auto quiet = sine (997.0, rate, (int) rate * 2, 0.003f);
    const auto out = limiter.run (quiet, 512);
    const double gain = amplitudeAt (out, 997.0, rate, (int) rate * 3 / 2, (int) rate * 2) / 0.003;
    EXPECT_NEAR (toDecibels (gain), toDecibels (quietGain (-6.0f)), 0.01);
}
