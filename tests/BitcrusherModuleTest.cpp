#include <gtest/gtest.h>
#include "ModuleRunner.h"
#include "ModuleSignals.h"
#include "engine/modules/BitcrusherModule.h"

using namespace ModuleSignals;

namespace
{
struct Bitcrusher
{
    explicit Bitcrusher (float bits, float bitsRange)
    {
        setKnob (module.frame, ParamIndex::bitcrusherBit, bits, bitsRange);
        setKnob (module.frame, ParamIndex::bitcrusherMix, 100.0f);
        setKnob (module.frame, ParamIndex::bitcrusherInput, 0.0f);
        setKnob (module.frame, ParamIndex::bitcrusherOutput, 0.0f);
        module.prepare (spec (48000.0));
    }
    explicit Bitcrusher (float bits) : Bitcrusher (bits, bits) {}

    float run (float x, int channel = 0, int pos = 0, int len = 1000) { return processOneSample (module, x, channel, { pos, len, pos, len }); }

    BitcrusherModule module;
};

float noiseSample (juce::Random& r) { return r.nextFloat() * 2.0f - 1.0f; }
} // namespace

TEST (BitcrusherModule, HoldsAndQuantisesPerBitDepth)
{
    // Each taken sample is the input at the start of its run, moved to the nearest step after at
    // most a quarter step of dither; 16 bits pass the input untouched.
    struct Case { float bits; int hold; };
    const Case cases[] = { { 16.0f, 1 }, { 13.0f, 1 }, { 12.0f, 2 }, { 10.0f, 2 }, { 9.0f, 3 }, { 8.0f, 3 },
                           { 7.0f, 3 }, { 6.0f, 4 }, { 3.0f, 4 }, { 2.0f, 5 }, { 1.0f, 5 } };
    for (const auto& c : cases)
    {
        Bitcrusher b (c.bits);
        juce::Random r (7);
        const double step = 2.0 / std::pow (2.0, (double) c.bits);
        float runInput = 0.0f, runOutput = 0.0f;
        for (int i = 0; i < 6000; ++i)
        {
            const float x = noiseSample (r);
            const float y = b.run (x);
            if (i % c.hold == 0)
            {
                runInput = x;
                runOutput = y;
            }
            ASSERT_EQ (y, runOutput) << c.bits << " bits, sample " << i;
            if (c.bits >= 16.0f)
            {
                ASSERT_EQ (y, x);
                continue;
            }
            const double levels = y / step;
            ASSERT_NEAR (levels, std::round (levels), 1.0e-3) << c.bits << " bits: off the grid";
            ASSERT_LE (std::abs (y), 1.0f);
            ASSERT_LE (std::abs (y - juce::jlimit (-1.0f, 1.0f, runInput)), 0.75 * step + 1.0e-6) << c.bits << " bits, sample " << i;
        }
    }
}

TEST (BitcrusherModule, OneBitGivesOnlyThreeLevels)
{
    Bitcrusher b (1.0f);
    juce::Random r (3);
    std::set<float> levels;
    for (int i = 0; i < 20000; ++i)
        levels.insert (b.run (1.5f * noiseSample (r)));
    EXPECT_EQ (levels, (std::set<float> { -1.0f, 0.0f, 1.0f }));
}

TEST (BitcrusherModule, ASweptBitDepthTakesSamplesOnTheRunningCount)
{
    // Bit sweeps 1 -> 16 over each slice: a new sample is taken exactly where the count of
    // processed samples is a multiple of the current hold, however long it runs.
    Bitcrusher b (1.0f, 16.0f);
    juce::Random r (11);
    const int len = 997;
    float previous = 2.0f;
    int changesOffGrid = 0, samples = 200000;
    for (int i = 0; i < samples; ++i)
    {
        const int pos = i % len;
        const float bits = 1.0f + 15.0f * ((float) pos / (float) len);
        const float y = b.run (noiseSample (r), 0, pos, len);
        if (y != previous && i % BitcrusherModule::holdFactor (bits) != 0)
            ++changesOffGrid;
        previous = y;
    }
    EXPECT_EQ (changesOffGrid, 0);
}

TEST (BitcrusherModule, MixOffAndChannels)
{
    // Mix off applies the Output knob as set even while it is swept.
    Bitcrusher b (4.0f);
    setKnob (b.module.frame, ParamIndex::bitcrusherMix, 0.0f);
    setKnob (b.module.frame, ParamIndex::bitcrusherInput, 6.0f);
    setKnob (b.module.frame, ParamIndex::bitcrusherOutput, -6.0f, 12.0f);
    EXPECT_FLOAT_EQ (b.run (0.3f, 0, 500, 1000), 0.3f * decibelsToGain (6.0f) * decibelsToGain (-6.0f));

    // Channel 2 continues channel 1's run: at 4 bits a take lasts four samples across both.
    Bitcrusher c (4.0f);
    const float taken = c.run (0.5f, 1);
    EXPECT_EQ (c.run (-0.9f, 2), taken);
    EXPECT_EQ (c.run (-0.9f, 1), taken);
    EXPECT_EQ (c.run (-0.9f, 3), taken);
    EXPECT_NE (c.run (-0.9f, 2), taken);
}

// With Bit sweeping over stereo runs, the module gives bit for bit what the sample-by-sample law
// gives: each channel's count tested against the hold of the sample's depth, and every take
// quantised with that depth's step and the next draw, the channels drawing in turn.
TEST (BitcrusherModule, ASweptBitDepthGivesTheSampleBySampleLawExactly)
{
    const int len = 1777, slices = 4;
    for (const auto& [bits, bitsRange] : { std::pair { 16.0f, 1.0f }, std::pair { 3.0f, 15.5f }, std::pair { 13.0f, 16.0f } })
    {
        Bitcrusher b (bits, bitsRange);
        b.module.getRandom().seed (7u);
        juce::Random r (3);
        std::vector<std::vector<float>> channels (2, std::vector<float> ((size_t) (len * slices)));
        for (auto& channel : channels)
            for (auto& x : channel)
                x = noiseSample (r);
        const auto input = channels;
        ModuleRunner::runInSlices (b.module, channels, len, { 313 });

        RuntimeRandom random;
        random.seed (7u);
        std::uint32_t counts[2] {};
        float held[2] {};
        int mismatches = 0;
        for (int i = 0; i < len * slices; ++i)
            for (size_t c = 0; c < 2; ++c)
            {
                const float depth = bits + (bitsRange - bits) * ((float) (i % len) / (float) len);
                const float x = input[c][(size_t) i];
                if (counts[c] % (std::uint32_t) BitcrusherModule::holdFactor (depth) == 0)
                {
                    held[c] = x;
                    if (depth < 16.0f)
                    {
                        const float step = 2.0f / std::pow (2.0f, depth);
                        const float dither = (random.nextUnit() - 0.5f) * step * 0.5f;
                        held[c] = juce::jlimit (-1.0f, 1.0f, std::round ((x + dither) / step) * step);
                    }
                }
                counts[c] = (counts[c] + 1) % 60;
                if (channels[c][(size_t) i] != mixLaw<MixLaw::gainedCrossfade> (x, x, held[c], 1.0f, 1.0f) && mismatches++ < 3)
                    ADD_FAILURE() << "bits " << bits << ": channel " << c << " sample " << i;
            }
        EXPECT_EQ (mismatches, 0);
    }
}
