#include <memory>
#include <gtest/gtest.h>
#include "ModuleRunner.h"
#include "ModuleSignals.h"
#include "engine/modules/FlangerModule.h"

using namespace ModuleSignals;

namespace
{
std::unique_ptr<FlangerModule> makeFlanger (float depth, float feedback, double rate, int channels)
{
    auto flanger = std::make_unique<FlangerModule>();
    setKnob (flanger->frame, ParamIndex::flangerDepth, depth);
    setKnob (flanger->frame, ParamIndex::flangerFeedback, feedback);
    setKnob (flanger->frame, ParamIndex::flangerMix, 100.0f);
    flanger->prepare (spec (rate, channels));
    return flanger;
}
} // namespace

// Depth 0 holds the delay at 5.05 ms: an impulse comes back 5.05 ms - 1 sample later, split
// linearly between its two neighbours and DC-blocked; feedback brings it back again, scaled.
TEST (FlangerModule, EchoAtTheBaseDelayAndItsRecirculation)
{
    struct Case { double rate; float feedback; };
    for (const Case c : { Case { 44100.0, 0.0f }, Case { 48000.0, 0.5f }, Case { 44100.0, -0.95f } })
    {
        auto flanger = makeFlanger (0.0f, c.feedback, c.rate, 1);
        std::vector<float> impulse (2000, 0.0f);
        impulse[0] = 1.0f;
        const auto out = ModuleRunner::runMono (*flanger, impulse);

        const double delay = 5.05e-3 * c.rate - 1.0;
        const int i0 = (int) std::floor (delay);
        const double t = delay - i0;
        EXPECT_NEAR (out[(size_t) i0], 1.0 - t, 0.01) << c.rate;
        EXPECT_NEAR (out[(size_t) i0 + 1] + out[(size_t) i0], 1.0, 0.02);
        EXPECT_NEAR (out[(size_t) (i0 / 2)], 0.0, 1.0e-3);

        // The second pass: the echo plus its DC-blocker tail, times the feedback.
        const double second = out[(size_t) (2 * i0 + 1)] + out[(size_t) (2 * i0 + 2)] + out[(size_t) (2 * i0 + 3)];
        EXPECT_NEAR (second, c.feedback, 0.03) << "feedback " << c.feedback;
    }
}

// Full-scale noise through the swept feedback path for a minute stays finite and bounded.
TEST (FlangerModule, FeedbackStaysBounded)
{
    for (float feedback : { 0.95f, -0.95f })
    {
        auto flanger = makeFlanger (100.0f, feedback, 48000.0, 2);
        setKnob (flanger->frame, ParamIndex::flangerRate, 7.0f);
        juce::Random random (7);
        float peak = 0.0f;
        std::vector<std::vector<float>> block (2, std::vector<float> (4800));
        for (int b = 0; b < 600; ++b)
        {
            for (auto& ch : block)
                for (auto& x : ch)
                    x = random.nextFloat() * 2.0f - 1.0f;
            ModuleRunner::run (*flanger, block);
            for (auto& ch : block)
                for (float y : ch)
                    peak = std::isfinite (y) ? std::max (peak, std::abs (y)) : 1.0e30f;
        }
        EXPECT_LT (peak, 100.0f) << "feedback " << feedback;
    }
}

// After a reset the right channel's LFO starts half a cycle from the left's.
TEST (FlangerModule, ChannelsStartHalfACycleApart)
{
    auto flanger = makeFlanger (100.0f, 0.0f, 44100.0, 2);
    EXPECT_EQ (flanger->getLfo (0).phase, 0.0f);
    EXPECT_FLOAT_EQ (flanger->getLfo (1).phase, juce::MathConstants<float>::pi);
}
