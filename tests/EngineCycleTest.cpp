/*
 * Tests note-division lengths and the effect engine's cycle, in which a recorded slice repeats
 * inside a longer refresh cycle with faded edges. Checks cover synced and free lengths and when
 * changes apply, the slice and cycle fades, live pass-through when the slice is not shorter than
 * its cycle, a stopped transport, tempo changes, progress values, and slices longer than the
 * capture buffer processed without allocating. Most tests run a PreparedProcessor at 44.1 kHz and
 * 120 BPM, and call prepareToPlay again after setting parameters so the new lengths apply from the
 * first sample.
 */
#include <gtest/gtest.h>
#include "TestHelpers.h"
#include "AllocationCounter.h"
#include "engine/NoteDivision.h"

using namespace TestHelpers;

namespace
{
// Quarter turn for the fade curves: sin (x * halfPi) rises from 0 to 1 as x goes from 0 to 1.
constexpr float halfPi = 1.5707964f;

// Runs the processor on a ramp with the given slice and cycle divisions at 44.1 kHz / 120 BPM.
juce::AudioBuffer<float> renderSynced (int sliceDivision, int cycleDivision, int samples, PreparedProcessor& p)
{
    setParam (p.processor, "stutterTimeBpm", (float) sliceDivision);
    setParam (p.processor, "refreshTimeBpm", (float) cycleDivision);
    // Preparing again starts a fresh cycle, so the divisions just set apply from sample 0.
    p.processor.prepareToPlay (44100.0, p.blockSize);
    auto audio = ramp (2, samples, 100000.0f);
    p.process (audio);
    return audio;
}
} // namespace

TEST (NoteDivision, LengthsAt44kAnd120Bpm)
{
    struct Case { int index; int samples; };
    // Each length is a note length at 120 BPM, truncated: index 16 "1/4" is 0.5 s, giving 22050;
    // 21 "1 BAR" is 2 s, giving 88200; 14 "1/8 D" is 0.375 s, giving 16537.5 and so 16537.
    for (auto c : { Case { 10, 5512 }, Case { 16, 22050 }, Case { 13, 11025 }, Case { 21, 88200 }, Case { 22, 176400 },
                    Case { 14, 16537 }, Case { 15, 14700 }, Case { 0, 459 } })
        EXPECT_EQ (NoteDivision::lengthInSamples (c.index, 120.0f, 44100.0f), c.samples) << c.index;

    EXPECT_EQ (NoteDivision::getName (0), "1/128 T");
    EXPECT_EQ (NoteDivision::getName (14), "1/8 D");
    EXPECT_EQ (NoteDivision::getName (22), "2 BARS");
    // Out-of-range values clamp to 0 and 24; 13.9 truncates to 13.
    EXPECT_EQ (NoteDivision::indexFromValue (-3.0f), 0);
    EXPECT_EQ (NoteDivision::indexFromValue (30.0f), 24);
    EXPECT_EQ (NoteDivision::indexFromValue (13.9f), 13);
    // A huge tempo gives a length of at least 1 sample, never 0.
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
    // 375 ms at 44.1 kHz is also 16537.5, so the stutter length reads 16537 whether it is synced
    // or free.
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
    // The fade length: 15 ms at 44.1 kHz is 661.5, truncated to 661.
    const int R = 661;

    auto inputAt = [&] (int i) { return in.getSample (0, i); };
    auto fadeIn = [&] (int pos) { return std::sin (std::min (1.0f, (float) pos / (float) R) * halfPi); };
    // Unity until the last R samples of a length, then a cosine fall to 0 at its end.
    auto fadeOut = [&] (int pos, int len) { return pos > len - R ? std::cos (std::min (1.0f, (float) (pos - (len - R)) / (float) R) * halfPi) : 1.0f; };

    EXPECT_EQ (out.getSample (0, 0), 0.0f); // the fade-in starts at sin 0
    for (int i : { 100, 330, 5000, 22049 })
        EXPECT_NEAR (out.getSample (0, i), inputAt (i) * (i < R ? fadeIn (i) : fadeOut (i, 22050)), 1e-6) << i;

    // Repetitions replay the recorded slice with the same fades.
    for (int rep = 1; rep <= 3; ++rep)
        for (int k : { 0, 330, 1000, 21800, 22049 })
        {
            const int i = rep * 22050 + k;
            // Repetition rep at i = rep * 22050 + k replays input sample k with the slice's own
            // fades, scaled by the cycle-end fade at position i of 88200.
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
    // The 44100-sample slice is not shorter than the 22050-sample cycle, so every sample must come
    // through bit for bit.
    const auto out = renderSynced (19, 16, 44100, p); // slice "1/2", cycle "1/4"
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 44100; ++i)
            ASSERT_EQ (out.getSample (ch, i), in.getSample (ch, i)) << i;
}

TEST (EngineCycle, StoppedTransportLeavesAudioUntouched)
{
    PreparedProcessor p;
    // Set to its maximum so that any change the modules make would show; a stopped transport must
    // still pass the audio unchanged.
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
    // 120.004 counts as 120 at two decimals, and 0, negative and NaN tempos are ignored, so none
    // of those restart; only 121 makes the block pass without moving the refresh position.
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
    // After the restart at 121 BPM, "1/8 D" is 60 / 121 * 0.75 * 44100 ≈ 16400.8, truncated to
    // 16400, and the cycle has run exactly one 512-sample block.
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
    // The first block at 128 BPM passes untouched; the 1/4 cycle is 60 / 128 * 44100 = 20671.875,
    // so 20671, by the next block.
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
    // 5 ms is 220.5 samples, so 220, which is shorter than the 661-sample fade-in.
    ASSERT_EQ (p.processor.engine.getStutterLength(), 220);
    auto audio = constant (1, 4096, 1.0f);
    juce::AudioBuffer<float> stereo (2, 4096);
    stereo.copyFrom (0, 0, audio, 0, 0, 4096);
    stereo.copyFrom (1, 0, audio, 0, 0, 4096);
    p.process (stereo);
    const float peak = stereo.getMagnitude (0, 0, 4096);
    // The fade-in never completes: the peak is the slice's last sample, sin (219 / 661 * halfPi),
    // and each repetition reaches it again while sample 220 starts back at 0.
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
    // Progress is the last processed sample's position over the length: 99 / 100 after 100
    // samples. One more sample wraps the slice to 0, while the 10000-sample cycle (1/4 at 120 BPM
    // and 20 kHz) reads 100 / 10000.
    EXPECT_FLOAT_EQ (p.processor.engine.getStutterProgress(), 0.99f);
    auto one = constant (2, 1, 0.1f);
    p.process (one);
    EXPECT_FLOAT_EQ (p.processor.engine.getStutterProgress(), 0.0f);
    EXPECT_NEAR (p.processor.engine.getRefreshProgress(), 100.0f / 10000.0f, 1e-6);
}

// Slices longer than the twelve-second capture buffer: the lengths stay as the tempo gives them.
// A slice as long as its cycle is live input; a shorter one repeats what was stored, on its
// own grid, silent past the stored part. Nothing allocates on the way.
TEST (EngineCycle, SlicesBeyondTheCaptureBufferKeepTheirLengths)
{
    struct Case { float bpm; int slice, cycle; double sliceSeconds, cycleSeconds; };
    // At 30 BPM, "2 BARS" is 16 s for both slice and cycle, so the input passes live; at 15 BPM
    // the 16 s slice repeats inside a 32 s cycle. Both slices are longer than the 12 s
    // (96000-sample) capture buffer.
    for (const auto c : { Case { 30.0f, 22, 22, 16.0, 16.0 }, Case { 15.0f, 21, 22, 16.0, 32.0 } })
    {
        constexpr double rate = 8000.0;
        PreparedProcessor p (rate, 512);
        setParam (p.processor, "stutterTimeBpm", (float) c.slice);
        setParam (p.processor, "refreshTimeBpm", (float) c.cycle);
        p.processor.prepareToPlay (rate, 512);
        auto& engine = p.processor.engine;

        // The first block meets the new tempo and passes; the cycle starts with the next one.
        auto first = constant (2, 1, 0.0f);
        // A one-sample block that meets the new tempo and passes, so the cycle starts at the first
        // block of the loop.
        engine.process (first, c.bpm, true);

        const int sliceLength = (int) (c.sliceSeconds * rate), cycleLength = (int) (c.cycleSeconds * rate);
        // One extra second past the cycle, so the checks run into the start of the next cycle.
        const int total = cycleLength + (int) rate;
        const auto in = ramp (2, total, (float) total);
        auto out = in;
        // Counts allocations over the processing loop only; finish must report 0.
        ScopedAllocationCount count;
        for (int start = 0; start < total; start += 512)
        {
            // Each block points into out at offset start, so the engine processes the whole buffer
            // in place, 512 samples at a time.
            juce::AudioBuffer<float> block (out.getArrayOfWritePointers(), 2, start, std::min (512, total - start));
            engine.process (block, c.bpm, true);
        }
        EXPECT_EQ (count.finish(), 0u);
        EXPECT_EQ (engine.getStutterLength(), sliceLength);
        EXPECT_EQ (engine.getCaptureCapacity(), (int) (rate * 12.0));

        const int ramp = (int) (rate * 0.015);
        const int stored = engine.getCaptureCapacity();
        for (int i = 0; i < total; i += 7)
        {
            const int k = i % cycleLength;
            float want = in.getSample (1, i); // live, in the middle of a slice
            if (sliceLength < cycleLength && k >= sliceLength)
            {
                const int played = k - sliceLength;
                if (played < ramp || (played > stored - ramp && played < stored) || k > cycleLength - ramp)
                    continue; // fades
                // Worked case at 15 BPM: slice 128000, stored 96000; k = 130000 gives played 2000
                // and expects the input 2000 samples past the cycle start, while played at 96000
                // or more expects silence.
                want = played < stored ? in.getSample (1, i - k + played) : 0.0f;
            }
            else if (sliceLength < cycleLength && (k < ramp || k > sliceLength - ramp))
                continue;
            ASSERT_EQ (out.getSample (1, i), want) << c.bpm << " BPM, sample " << i;
        }
    }
}

TEST (EngineCycle, UnpreparedOrWiderBlocksPassUntouched)
{
    PLTrellionAudioProcessor processor;
    auto& engine = processor.engine;
    const auto in = ramp (2, 256, 100.0f);
    auto block = in;
    // Never prepared, so the block passes unchanged.
    engine.process (block, 120.0f, true);
    EXPECT_EQ (block.getSample (1, 17), in.getSample (1, 17));

    // Prepared for one channel, so the two-channel block is wider than prepared and still passes
    // unchanged.
    engine.prepare ({ 44100.0, 256, 1 });
    engine.process (block, 120.0f, true);
    EXPECT_EQ (block.getSample (0, 99), in.getSample (0, 99));
}

TEST (EngineCycle, TempoTestComparesHundredths)
{
    EXPECT_TRUE (EffectEngine::equalsAtTwoDecimals (120.004f, 120.0f));
    EXPECT_FALSE (EffectEngine::equalsAtTwoDecimals (120.01f, 120.0f));
    // A huge tempo does not compare equal to 120 at two decimals.
    EXPECT_FALSE (EffectEngine::equalsAtTwoDecimals (3.0e38f, 120.0f));
}
