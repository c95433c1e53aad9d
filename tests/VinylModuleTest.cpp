#include <gtest/gtest.h>
#include "ModuleRunner.h"
#include "ModuleSignals.h"
#include "engine/modules/VinylModule.h"

using namespace ModuleSignals;

namespace
{
constexpr double rate = 48000.0;

struct Vinyl
{
    explicit Vinyl (float age, int follow = followRefresh, int channels = 2)
    {
        setKnob (module.frame, ParamIndex::vinylAge, age);
        setKnob (module.frame, ParamIndex::vinylMix, 100.0f);
        setKnob (module.frame, ParamIndex::vinylInput, 0.0f);
        setKnob (module.frame, ParamIndex::vinylOutput, 0.0f);
        module.frame.setFollowMode (follow);
        module.prepare (spec (rate, channels));
    }

    // A refresh cycle no longer than the slice: no edge fades, so the output is signal + noise.
    float run (float x, int channel, int frameIndex) { return processOneSample (module, x, channel, { 10, 1000, 10, 1000 }, true, frameIndex); }

    // Silence through both channels, frames numbered as in blocks of blockSize; left channel kept.
    std::vector<float> silence (int frames, int blockSize = 512)
    {
        std::vector<float> left;
        for (int i = 0; i < frames; ++i)
        {
            left.push_back (run (0.0f, 0, i % blockSize));
            run (0.0f, 1, i % blockSize);
        }
        return left;
    }

    VinylModule module;
};

int repeatsOfThePreviousFrame (const std::vector<float>& s)
{
    int repeats = 0;
    for (size_t i = 1; i < s.size(); ++i)
        repeats += s[i] == s[i - 1] ? 1 : 0;
    return repeats;
}
} // namespace

TEST (VinylModule, NoiseOnSilenceAtAgeHundred)
{
    // Clicks up to 0.25 on about 18 % of the samples give a mean of 0.18 x 0.125; crackle (up to
    // 0.15) and hiss (0.08 before its low-pass) are centred on zero.
    Vinyl v (100.0f);
    const auto noise = v.silence ((int) rate * 10);
    double sum = 0.0;
    float lowest = 0.0f, highest = 0.0f;
    for (float n : noise)
    {
        sum += n;
        lowest = std::min (lowest, n);
        highest = std::max (highest, n);
    }
    EXPECT_NEAR (sum / (double) noise.size(), 0.0225, 0.002);
    EXPECT_LT (highest, 0.25f + 0.15f + 0.1f);
    EXPECT_GT (highest, 0.25f);
    EXPECT_GT (lowest, -0.15f - 0.1f);
    EXPECT_LT (lowest, -0.1f);
}

TEST (VinylModule, AgeZeroLeavesOnlyTheEdgeFades)
{
    // Stutter mode fades each slice's first and last 10 ms; Refresh fades a cycle longer than
    // the slice, its end twice.
    const int ramp = (int) (rate * 0.01), len = 4800, stutterLen = 2400;
    const double halfPi = juce::MathConstants<double>::halfPi;
    auto fadeIn = [&] (int pos) { return pos < ramp ? std::sin (halfPi * pos / ramp) : 1.0; };
    auto fadeOut = [&] (int pos) { return pos > len - ramp ? std::cos (halfPi * (pos - (len - ramp)) / ramp) : 1.0; };

    for (int follow : { followStutter, followRefresh })
    {
        Vinyl v (0.0f, follow);
        ASSERT_EQ (v.module.getRamp().getRampLength(), ramp);
        for (int pos = 0; pos < len; ++pos)
            for (int ch = 0; ch < 2; ++ch)
            {
                const float x = 0.8f * std::sin (0.01f * (float) pos + (float) ch);
                const float y = follow == followStutter ? processOneSample (v.module, x, ch, { pos, len, pos, len }, true, pos % 512)
                                                        : processOneSample (v.module, x, ch, { pos % stutterLen, stutterLen, pos, len }, true, pos % 512);
                const double gain = follow == followStutter ? fadeIn (pos) * fadeOut (pos) : fadeIn (pos) * fadeOut (pos) * fadeOut (pos);
                ASSERT_NEAR (y, x * gain, 1.0e-5) << "follow " << follow << " pos " << pos;
            }
    }
}

TEST (VinylModule, WholeRunsFadeWhereTheyMeetARamp)
{
    // Runs of 100 samples straddle the ramp ends; at Age 0 the stereo output is the input faded.
    const int ramp = 480;
    const double halfPi = juce::MathConstants<double>::halfPi;
    struct Case { int follow, stutterLen, refreshLen; };
    for (const auto& c : { Case { followStutter, 4800, 4800 }, Case { followRefresh, 2400, 4800 } })
    {
        const int len = c.follow == followStutter ? c.stutterLen : c.refreshLen;
        auto gainAt = [&] (int pos)
        {
            const double in = pos < ramp ? std::sin (halfPi * pos / ramp) : 1.0;
            const double out = pos > len - ramp ? std::cos (halfPi * (pos - (len - ramp)) / ramp) : 1.0;
            return c.follow == followStutter ? in * out : in * out * out;
        };
        Vinyl v (0.0f, c.follow);
        std::vector<std::vector<float>> channels { sine (440.0, rate, len, 0.5f), sine (660.0, rate, len, 0.5f) };
        const auto input = channels;
        ModuleRunner::run (v.module, channels, 100, { 0, c.stutterLen, 0, c.refreshLen });
        for (int pos = 0; pos < len; ++pos)
            for (size_t ch = 0; ch < 2; ++ch)
                ASSERT_NEAR (channels[ch][(size_t) pos], input[ch][(size_t) pos] * gainAt (pos), 1.0e-5) << "follow " << c.follow << " pos " << pos;
    }
}

TEST (VinylModule, EachInstanceAndEachFrameMakesNewNoise)
{
    Vinyl a (100.0f), b (100.0f);
    const auto na = a.silence (48000), nb = b.silence (48000);
    int equal = 0;
    for (size_t i = 0; i < na.size(); ++i)
        equal += na[i] == nb[i] ? 1 : 0;
    EXPECT_LT (equal, 100) << "two instances made the same noise";

    // One-sample host blocks number every frame 0; each still gets a pair of its own.
    Vinyl oneSample (100.0f);
    EXPECT_LT (repeatsOfThePreviousFrame (oneSample.silence (48000, 1)), 100);
    EXPECT_LT (repeatsOfThePreviousFrame (a.silence (48000, 512)), 100);

    // The same through whole stereo runs, as the engine drives it, down to runs of one frame.
    for (int runLength : { 1, 7, 512 })
    {
        Vinyl v (100.0f);
        std::vector<std::vector<float>> channels (2, std::vector<float> (24000, 0.0f));
        ModuleRunner::run (v.module, channels, runLength, { 10, 1 << 20, 10, 1 << 20 });
        EXPECT_LT (repeatsOfThePreviousFrame (channels[0]), 50) << "runs of " << runLength;
        EXPECT_LT (repeatsOfThePreviousFrame (channels[1]), 50) << "runs of " << runLength;
    }

    // Both channels of one frame take the two halves of one pair: they differ.
    Vinyl stereo (100.0f);
    int sameSides = 0;
    for (int i = 0; i < 1000; ++i)
        sameSides += stereo.run (0.0f, 0, i) == stereo.run (0.0f, 1, i) ? 1 : 0;
    EXPECT_LT (sameSides, 10);
}

TEST (VinylModule, StereoResultStaysWithinFullScale)
{
    Vinyl v (100.0f);
    setKnob (v.module.frame, ParamIndex::vinylInput, 12.0f);
    float loudest = 0.0f;
    for (int i = 0; i < 48000; ++i)
        for (int ch = 0; ch < 2; ++ch)
            loudest = std::max (loudest, std::abs (v.run (0.9f * std::sin (0.003f * (float) i), ch, i % 512)));
    EXPECT_LE (loudest, 1.0f);
    EXPECT_EQ (loudest, 1.0f);

    // A mono module is not held, and mix off returns the gained input as it is.
    Vinyl mono (100.0f, followRefresh, 1);
    setKnob (mono.module.frame, ParamIndex::vinylInput, 12.0f);
    EXPECT_GT (std::abs (mono.run (0.9f, 0, 0)), 1.5f);
    setKnob (v.module.frame, ParamIndex::vinylMix, 0.0f);
    EXPECT_FLOAT_EQ (v.run (0.9f, 0, 0), 0.9f * decibelsToGain (12.0f));
}
