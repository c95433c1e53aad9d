#include <gtest/gtest.h>
#include "ModuleRunner.h"
#include "ModuleSignals.h"
#include "engine/modules/SpreadModule.h"

using namespace ModuleSignals;

namespace
{
// Frames of the signal; an impulse on every channel at frame `at`, after the 20 ms glides.
std::vector<std::vector<float>> impulses (int channels, int frames, int at)
{
    std::vector<std::vector<float>> s ((size_t) channels, std::vector<float> ((size_t) frames, 0.0f));
    for (auto& c : s)
        c[(size_t) at] = 1.0f;
    return s;
}

int firstBeyond (const std::vector<float>& s, int from, float threshold)
{
    for (int i = from; i < (int) s.size(); ++i)
        if (std::abs (s[(size_t) i]) > threshold)
            return i;
    return -1;
}
} // namespace

// The mid arrives delayed by 2 ms (Width 0) to 8.5 ms (Width 100) worth of calls: added on the
// left, taken from the right; stereo calls twice per frame, so frames see half of it.
TEST (SpreadModule, DelayedMidAfterTheGlide)
{
    const double rate = 48000.0;
    struct Case { float width; int channels; int delayFrames; };
    for (const Case c : { Case { 0.0f, 1, 96 }, Case { 100.0f, 1, 408 }, Case { 0.0f, 2, 48 }, Case { 100.0f, 2, 204 } })
    {
        SpreadModule spread;
        setKnob (spread.frame, ParamIndex::spreadWidth, c.width);
        setKnob (spread.frame, ParamIndex::spreadMix, 100.0f);
        spread.prepare (spec (rate, c.channels));

        const int at = 2000;
        auto s = impulses (c.channels, 3000, at);
        ModuleRunner::run (spread, s);

        const int arrival = firstBeyond (s[0], at + 1, 0.2f);
        EXPECT_EQ (arrival, at + c.delayFrames) << "width " << c.width << ", " << c.channels << " channel(s)";
        if (c.channels == 1)
        {
            EXPECT_NEAR (s[0][(size_t) arrival], 1.0f, 0.01f);
        }
        else
        {
            // Channel 0's call sees the right channel's previous input: half the mid on the left.
            EXPECT_NEAR (s[0][(size_t) arrival], 0.5f, 0.01f);
            EXPECT_NEAR (s[1][(size_t) arrival], -1.0f, 0.01f);
        }
    }
}

// After prepare Width and Mix rise from 0 over 20 ms of calls; at Mix 0 only the gains remain.
TEST (SpreadModule, MixGlidesFromZeroAndZeroMixPassesTheGainedInput)
{
    SpreadModule spread;
    setKnob (spread.frame, ParamIndex::spreadWidth, 0.0f);
    setKnob (spread.frame, ParamIndex::spreadMix, 100.0f);
    spread.prepare (spec (48000.0, 1));
    auto early = impulses (1, 2000, 0);
    ModuleRunner::run (spread, early);
    // Mid arrives after 96 calls, while the mix has glided to 96 / 960 of the way.
    EXPECT_NEAR (early[0][96], 0.1f, 0.01f);

    SpreadModule off;
    setKnob (off.frame, ParamIndex::spreadMix, 0.0f);
    setKnob (off.frame, ParamIndex::spreadOutput, -6.0f);
    off.prepare (spec (48000.0, 2));
    auto s = impulses (2, 2000, 1500);
    ModuleRunner::run (off, s);
    EXPECT_NEAR (s[0][1500], std::pow (10.0f, -0.3f), 1.0e-6f);
    EXPECT_NEAR (s[1][1600], 0.0f, 1.0e-6f);
}
