#include <gtest/gtest.h>
#include "TestHelpers.h"
#include "AllocationCounter.h"
#include "engine/NoteDivision.h"

using namespace TestHelpers;

namespace
{
constexpr float halfPi = 1.5707964f;

// Runs the processor on a ramp with the given slice and cycle divisions at 44.1 kHz / 120 BPM.
juce::AudioBuffer<float> renderSynced (int sliceDivision, int cycleDivision, int samples, PreparedProcessor& p)
{
    setParam (p.processor, "stutterTimeBpm", (float) sliceDivision);
    setParam (p.processor, "refreshTimeBpm", (float) cycleDivision);
    p.processor.prepareToPlay (44100.0, p.blockSize);
    auto audio = ramp (2, samples, 100000.0f);
    p.process (audio);
    return audio;
}
} // namespace

TEST (NoteDivision, LengthsAt44kAnd120Bpm)
{
    struct Case { int index; int samples; };
    for (auto c : { Case { 10, 5512 }, Case { 16, 22050 }, Case { 13, 11025 }, Case { 21, 88200 }, Case { 22, 176400 },
                    Case { 14, 16537 }, Case { 15, 14700 }, Case { 0, 459 } })
        EXPECT_EQ (NoteDivision::lengthInSamples (c.index, 120.0f, 44100.0f), c.samples) << c.index;

    EXPECT_EQ (NoteDivision::getName (0), "1/128 T");
    EXPECT_EQ (NoteDivision::getName (14), "1/8 D");
    EXPECT_EQ (NoteDivision::getName (22), "2 BARS");
    EXPECT_EQ (NoteDivision::indexFromValue (-3.0f), 0);
    EXPECT_EQ (NoteDivision::indexFromValue (30.0f), 24);
    EXPECT_EQ (NoteDivision::indexFromValue (13.9f), 13);
    EXPECT_EQ (NoteDivision::lengthInSamples (0, 1.0e30f, 44100.0f), 1);
}

TEST (EngineCycle, FreeAndSyncedLengths)
{
    PreparedProcessor p;
    EXPECT_EQ (p.processor.engine.getStutterLength(), 16537); // "1/8 D"
    EXPECT_EQ (p.processor.engine.getRefreshLength(), 22050); // "1/4"

    setParam (p.processor, "stutterSync", 0.0f);
    setParam (p.processor, "stutterTimeFree", 375.0f);
    setParam (p.processor, "refreshSync", 0.0f);
    setParam (p.processor, "refreshTimeFree", 1000.0f);
    // Changes wait for the next cycle start.
    EXPECT_EQ (p.processor.engine.getRefreshLength(), 22050);
    p.processor.prepareToPlay (44100.0, 512);
    EXPECT_EQ (p.processor.engine.getStutterLength(), 16537);
    EXPECT_EQ (p.processor.engine.getRefreshLength(), 44100);
}

TEST (EngineCycle, SliceRepeatsWithEdgeFadesOverTheCycle)
{
    PreparedProcessor p;
    const auto in = ramp (2, 88200, 100000.0f);
    const auto out = renderSynced (16, 21, 88200, p); // slice "1/4", cycle "1 BAR"
    ASSERT_EQ (p.processor.engine.getStutterLength(), 22050);
    ASSERT_EQ (p.processor.engine.getRefreshLength(), 88200);
    const int R = 661;

    auto inputAt = [&] (int i) { return in.getSample (0, i); };
    auto fadeIn = [&] (int pos) { return std::sin (std::min (1.0f, (float) pos / (float) R) * halfPi); };
    auto fadeOut = [&] (int pos, int len) { return pos > len - R ? std::cos (std::min (1.0f, (float) (pos - (len - R)) / (float) R) * halfPi) : 1.0f; };

    EXPECT_EQ (out.getSample (0, 0), 0.0f); // the fade-in starts at sin 0
    for (int i : { 100, 330, 5000, 22049 })
        EXPECT_NEAR (out.getSample (0, i), inputAt (i) * (i < R ? fadeIn (i) : fadeOut (i, 22050)), 1e-6) << i;

    // Repetitions replay the recorded slice with the same fades.
    for (int rep = 1; rep <= 3; ++rep)
        for (int k : { 0, 330, 1000, 21800, 22049 })
        {
            const int i = rep * 22050 + k;
            float expected = inputAt (k) * (k < R ? fadeIn (k) : fadeOut (k, 22050)) * fadeOut (i, 88200);
            EXPECT_NEAR (out.getSample (1, i), expected, 1e-6) << i;
        }
    // The last repetition's fade-out and the cycle-end fade multiply.
    EXPECT_LT (out.getSample (0, 88199), inputAt (22049) * fadeOut (22049, 22050) + 1e-9f);
}

TEST (EngineCycle, SliceNotShorterThanCyclePassesLive)
{
    PreparedProcessor p;
    const auto in = ramp (2, 44100, 100000.0f);
    const auto out = renderSynced (19, 16, 44100, p); // slice "1/2", cycle "1/4"
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 44100; ++i)
            ASSERT_EQ (out.getSample (ch, i), in.getSample (ch, i)) << i;
}

TEST (EngineCycle, StoppedTransportLeavesAudioUntouched)
{
    PreparedProcessor p;
    setParam (p.processor, "gateMix", 100.0f); // whatever the modules say
    p.processor.prepareToPlay (44100.0, 512);
    auto audio = ramp (2, 4096, 5000.0f);
    p.process (audio); // playing: progress moves
    EXPECT_GT (p.processor.engine.getRefreshProgress(), 0.0f);

    p.playHead.playing = false;
    const auto in = ramp (2, 4096, 5000.0f);
    audio = in;
    p.process (audio);
    for (int i = 0; i < 4096; ++i)
        ASSERT_EQ (audio.getSample (1, i), in.getSample (1, i));
    EXPECT_EQ (p.processor.engine.getStutterProgress(), 0.0f);
    EXPECT_EQ (p.processor.engine.getRefreshProgress(), 0.0f);
}

TEST (EngineCycle, TempoChangePassesOneBlockThenRestarts)
{
    PreparedProcessor p;
    auto audio = constant (2, 1024, 0.5f);
    p.process (audio);
    EXPECT_EQ (p.processor.engine.getStutterLength(), 16537);

    struct Case { double bpm; bool restarts; };
    for (auto c : { Case { 120.004, false }, Case { 0.0, false }, Case { -5.0, false },
                    Case { std::numeric_limits<double>::quiet_NaN(), false }, Case { 121.0, true } })
    {
        p.playHead.bpm = c.bpm;
        const int before = p.processor.engine.getRefreshPosition();
        auto block = ramp (2, 512, 1000.0f);
        p.process (block);
        // A tempo change lets the block pass without advancing the cycle.
        EXPECT_EQ (p.processor.engine.getRefreshPosition() == before, c.restarts) << c.bpm;
    }

    auto next = constant (2, 512, 0.5f);
    p.process (next);
    EXPECT_EQ (p.processor.engine.getStutterLength(), (int) (60.0f / 121.0f * 0.75f * 44100.0f));
    EXPECT_EQ (p.processor.engine.getRefreshPosition(), 512);
}

TEST (EngineCycle, FirstBlockAtANewTempoAfterConstruction)
{
    PreparedProcessor p;
    p.playHead.bpm = 128.0;
    const auto in = ramp (2, 512, 1000.0f);
    auto block = in;
    p.process (block);
    EXPECT_EQ (block.getSample (0, 100), in.getSample (0, 100));
    p.process (block);
    EXPECT_EQ (p.processor.engine.getRefreshLength(), (int) (60.0f / 128.0f * 1.0f * 44100.0f));
}

TEST (EngineCycle, SliceShorterThanTheRampNeverReachesFullLevel)
{
    PreparedProcessor p;
    setParam (p.processor, "stutterSync", 0.0f);
    setParam (p.processor, "stutterTimeFree", 5.0f);
    p.processor.prepareToPlay (44100.0, 512);
    ASSERT_EQ (p.processor.engine.getStutterLength(), 220);
    auto audio = constant (1, 4096, 1.0f);
    juce::AudioBuffer<float> stereo (2, 4096);
    stereo.copyFrom (0, 0, audio, 0, 0, 4096);
    stereo.copyFrom (1, 0, audio, 0, 0, 4096);
    p.process (stereo);
    const float peak = stereo.getMagnitude (0, 0, 4096);
    EXPECT_NEAR (peak, std::sin (219.0f / 661.0f * halfPi), 1e-4);
    EXPECT_NEAR (stereo.getSample (0, 220 + 219), peak, 1e-6);
    EXPECT_EQ (stereo.getSample (0, 220), 0.0f);
}

TEST (EngineCycle, ProgressAcrossASlice)
{
    PreparedProcessor p (20000.0, 1);
    setParam (p.processor, "stutterSync", 0.0f);
    setParam (p.processor, "stutterTimeFree", 5.0f); // 100 samples at 20 kHz
    p.processor.prepareToPlay (20000.0, 1);
    ASSERT_EQ (p.processor.engine.getStutterLength(), 100);
    auto audio = constant (2, 100, 0.1f);
    p.process (audio);
    EXPECT_FLOAT_EQ (p.processor.engine.getStutterProgress(), 0.99f);
    auto one = constant (2, 1, 0.1f);
    p.process (one);
    EXPECT_FLOAT_EQ (p.processor.engine.getStutterProgress(), 0.0f);
    EXPECT_NEAR (p.processor.engine.getRefreshProgress(), 100.0f / 10000.0f, 1e-6);
}

TEST (EngineCycle, LongSyncedSliceIsClampedToTheCaptureBuffer)
{
    PreparedProcessor p;
    setParam (p.processor, "stutterTimeBpm", 22.0f); // "2 BARS"
    setParam (p.processor, "refreshTimeBpm", 22.0f);
    p.playHead.bpm = 20.0; // 2 bars = 24 s
    p.processor.prepareToPlay (44100.0, 512);
    auto audio = constant (2, 2048, 0.25f);
    ScopedAllocationCount count;
    p.process (audio);
    EXPECT_EQ (count.finish(), 0u);
    EXPECT_EQ (p.processor.engine.getStutterLength(), p.processor.engine.getCaptureCapacity());
    EXPECT_EQ (p.processor.engine.getCaptureCapacity(), 529200);
}

TEST (EngineCycle, UnpreparedOrWiderBlocksPassUntouched)
{
    PLTrellionAudioProcessor processor;
    auto& engine = processor.engine;
    const auto in = ramp (2, 256, 100.0f);
    auto block = in;
    engine.process (block, 120.0f, true);
    EXPECT_EQ (block.getSample (1, 17), in.getSample (1, 17));

    engine.prepare ({ 44100.0, 256, 1 });
    engine.process (block, 120.0f, true);
    EXPECT_EQ (block.getSample (0, 99), in.getSample (0, 99));
}

TEST (EngineCycle, TempoTestComparesHundredths)
{
    EXPECT_TRUE (EffectEngine::equalsAtTwoDecimals (120.004f, 120.0f));
    EXPECT_FALSE (EffectEngine::equalsAtTwoDecimals (120.01f, 120.0f));
    EXPECT_FALSE (EffectEngine::equalsAtTwoDecimals (3.0e38f, 120.0f));
}
