#include <gtest/gtest.h>
#include "ModuleSignals.h"
#include "engine/modules/LofiModule.h"

using namespace ModuleSignals;

namespace
{
struct Lofi
{
    explicit Lofi (float degrade, float mix = 100.0f, int channels = 2)
    {
        setKnob (module.frame, ParamIndex::lofiDegrade, degrade);
        setKnob (module.frame, ParamIndex::lofiMix, mix);
        setKnob (module.frame, ParamIndex::lofiInput, 0.0f);
        setKnob (module.frame, ParamIndex::lofiOutput, 0.0f);
        module.prepare (spec (44100.0, channels));
    }

    float run (float x, int channel = 0) { return processOneSample (module, x, channel, { 0, 1000, 0, 1000 }); }

    LofiModule module;
};
} // namespace

TEST (LofiModule, HoldLengthsFollowDegrade)
{
    // A rising ramp makes every taken sample distinct: each output run repeats the input at its
    // first sample for the Degrade's number of samples.
    struct Case { float degrade; int every; };
    const Case cases[] = { { 0.0f, 1 }, { 1.0f, 1 }, { 10.0f, 2 }, { 40.0f, 2 }, { 50.0f, 3 }, { 66.0f, 3 },
                           { 67.0f, 4 }, { 80.0f, 5 }, { 81.0f, 6 }, { 85.0f, 7 }, { 90.0f, 10 }, { 100.0f, 20 } };
    for (const auto& c : cases)
    {
        Lofi l (c.degrade);
        for (int i = 0; i < 400; ++i)
        {
            const float x = 0.001f * (float) i;
            const float y = l.run (x);
            ASSERT_EQ (y, 0.001f * (float) (i - i % c.every)) << "degrade " << c.degrade << " sample " << i;
        }
    }
}

TEST (LofiModule, GainsMixAndChannels)
{
    struct Case { float degrade, mix, inputDb, outputDb; int channels, channel; float x, expected; };
    const float g6 = std::pow (10.0f, 6.0f / 20.0f);
    const Case cases[] = {
        { 0.0f, 100.0f, 0.0f, 0.0f, 2, 1, 0.37f, 0.37f },                     // transparent
        { 0.0f, 100.0f, 6.0f, -6.0f, 2, 0, 0.37f, 0.37f * g6 / g6 },
        { 0.0f, 50.0f, 6.0f, 0.0f, 2, 0, 0.4f, 0.2f + 0.2f * g6 },             // the dry half is the raw input
        { 0.0f, 100.0f, 0.0f, -100.0f, 2, 0, 0.5f, 0.5f * 1.0e-5f },           // no silence floor
        { 90.0f, 0.0005f, 12.0f, 12.0f, 2, 0, 0.3f, 0.3f },                    // mix off: no gains at all
        { 90.0f, 100.0f, 12.0f, 12.0f, 1, 1, 0.3f, 0.3f },                     // channel beyond a mono preparation
    };
    for (const auto& c : cases)
    {
        Lofi l (c.degrade, c.mix, c.channels);
        setKnob (l.module.frame, ParamIndex::lofiInput, c.inputDb);
        setKnob (l.module.frame, ParamIndex::lofiOutput, c.outputDb);
        EXPECT_NEAR (l.run (c.x, c.channel), c.expected, 1.0e-6f * std::max (1.0f, std::abs (c.expected)))
            << "degrade " << c.degrade << " mix " << c.mix << " channel " << c.channel;
    }
}

TEST (LofiModule, HoldSurvivesResetAndPreparation)
{
    Lofi l (100.0f);
    const float held = l.run (0.25f);
    for (int i = 1; i < 7; ++i)
        l.run (0.0f);
    l.module.reset();
    l.module.prepare (spec (48000.0));
    // The countdown goes on where it was: thirteen more samples of the old take.
    for (int i = 7; i < 20; ++i)
        ASSERT_EQ (l.run (-0.5f), held) << i;
    EXPECT_EQ (l.run (-0.5f), -0.5f);
}

TEST (LofiModule, SweepingDegradeHoldsAsTheLawSays)
{
    // Degrade moves on every sample: densely up the whole range, down again at another step,
    // then in jumps. Each output must be what the hold law gives for that sample's Degrade.
    std::vector<float> degrades;
    for (float d = 0.0f; d <= 100.0f; d += 0.01f)
        degrades.push_back (d);
    for (float d = 100.0f; d >= 0.0f; d -= 0.0037f)
        degrades.push_back (d);
    // Each change of hold, crossed to and fro by single floats on both sides.
    for (float d = 0.0f; d < 100.0f; d += 0.01f)
    {
        const float next = d + 0.01f;
        if (LofiModule::holdLength (next) == LofiModule::holdLength (d))
            continue;
        float last = d; // the last float with d's hold
        while (LofiModule::holdLength (std::nextafter (last, 200.0f)) == LofiModule::holdLength (d))
            last = std::nextafter (last, 200.0f);
        const float first = std::nextafter (last, 200.0f), before = std::nextafter (last, -1.0f), after = std::nextafter (first, 200.0f);
        for (float x : { last, first, last, before, first, after, last, first, before, after })
            degrades.push_back (x);
    }
    juce::Random random (29);
    for (int i = 0; i < 20000; ++i)
        degrades.push_back (random.nextInt (3) == 0 ? 100.0f * random.nextFloat() : degrades.back() + 0.3f * (random.nextFloat() - 0.5f));

    Lofi l (0.0f);
    float held = 0.0f;
    int counter = 0;
    for (size_t i = 0; i < degrades.size(); ++i)
    {
        setKnob (l.module.frame, ParamIndex::lofiDegrade, degrades[i]);
        const float x = 0.001f * (float) (i % 997) - 0.5f;
        const int hold = LofiModule::holdLength (degrades[i]);
        float expected = x;
        if (hold > 0)
        {
            if (counter <= 0)
            {
                held = x;
                counter = hold;
            }
            else
            {
                --counter;
            }
            expected = held;
        }
        ASSERT_EQ (l.run (x), expected) << "sample " << i << " degrade " << degrades[i];
    }
}
