#include <memory>
#include <gtest/gtest.h>
#include "ModuleRunner.h"
#include "ModuleSignals.h"
#include "engine/modules/ChorusModule.h"

using namespace ModuleSignals;

namespace
{
std::unique_ptr<ChorusModule> makeChorus (float depth, double rate, int channels)
{
    auto chorus = std::make_unique<ChorusModule>();
    setKnob (chorus->frame, ParamIndex::chorusDepth, depth);
    setKnob (chorus->frame, ParamIndex::chorusMix, 100.0f);
    chorus->prepare (spec (rate, channels));
    return chorus;
}
} // namespace

// Held DC comes out of the averaged voices whole: the wet path settles at tanh(1.3) / 1.15,
// mono or stereo, whatever the depth.
TEST (ChorusModule, SteadyDcLevel)
{
    for (int channels : { 1, 2 })
        for (float depth : { 0.0f, 100.0f })
        {
            auto chorus = makeChorus (depth, 48000.0, channels);
            std::vector<std::vector<float>> dc ((size_t) channels, std::vector<float> (4000, 1.0f));
            ModuleRunner::run (*chorus, dc);
            for (auto& ch : dc)
                EXPECT_NEAR (ch.back(), std::tanh (1.3) / 1.15, 1.0e-4) << channels << " channel(s), depth " << depth;
        }
}

// At Depth 0 the three voices read fixed delays of 15, 15.3 and 15.6 ms (a delay of one sample
// being the sample just written), weighted by their gains over the gain sum.
TEST (ChorusModule, TapTimesAtDepthZero)
{
    const double rate = 48000.0;
    auto chorus = makeChorus (0.0f, rate, 1);
    std::vector<float> impulse (1000, 0.0f);
    impulse[0] = 0.01f;
    const auto out = ModuleRunner::runMono (*chorus, impulse);

    const auto firstNonZero = std::find_if (out.begin(), out.end(), [] (float y) { return y != 0.0f; }) - out.begin();
    EXPECT_EQ (firstNonZero, 719);

    const auto area = [&] (int from, int to) { double s = 0.0; for (int i = from; i < to; ++i) s += out[(size_t) i]; return s; };
    const double scale = 0.01 * 1.3 / 1.15 / 1.4; // tanh is linear this small; gains sum to 1.4 in mono
    EXPECT_NEAR (area (715, 729), 0.8 * scale, 0.02 * scale);
    EXPECT_NEAR (area (729, 743), 0.3 * scale, 0.02 * scale);
    EXPECT_NEAR (area (743, 770), 0.3 * scale, 0.02 * scale);
}

// Stereo gives the channels slightly different voice gains than mono.
TEST (ChorusModule, VoiceGainsByPreparation)
{
    auto mono = makeChorus (30.0f, 44100.0, 1);
    auto stereo = makeChorus (30.0f, 44100.0, 2);
    const float monoGains[] = { 0.8f, 0.3f, 0.3f }, left[] = { 0.8f, 0.255f, 0.21f }, right[] = { 0.56f, 0.255f, 0.3f };
    for (int v = 0; v < 3; ++v)
    {
        EXPECT_EQ (mono->getVoiceGain (0, v), monoGains[v]);
        EXPECT_EQ (stereo->getVoiceGain (0, v), left[v]);
        EXPECT_EQ (stereo->getVoiceGain (1, v), right[v]);
    }
}

// The two channels' LFOs step together and share their sines; once a stretch of mono calls has
// moved the left ahead, stereo runs must give each channel its own phases again, as sample by
// sample does.
TEST (ChorusModule, ChannelsWhoseLfosDriftApartKeepTheirOwnPhases)
{
    auto whole = makeChorus (80.0f, 48000.0, 2), single = makeChorus (80.0f, 48000.0, 2);
    const auto left = sine (440.0, 48000.0, 6000, 0.5f), right = sine (660.0, 48000.0, 6000, 0.5f);
    const SlicePosition steady = ModuleRunner::steady;
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ (processOneSample (*whole, left[(size_t) i], 0, steady), processOneSample (*single, left[(size_t) i], 0, steady));

    std::vector<std::vector<float>> stereo { { left.begin() + 1000, left.end() }, { right.begin() + 1000, right.end() } };
    const auto input = stereo;
    ModuleRunner::run (*whole, stereo);
    for (size_t i = 0; i < input[0].size(); ++i)
        for (int c = 0; c < 2; ++c)
            ASSERT_EQ (stereo[(size_t) c][i], processOneSample (*single, input[(size_t) c][i], c, steady)) << "channel " << c << " sample " << i;
}
