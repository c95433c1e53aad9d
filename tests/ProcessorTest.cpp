/*
 * Checks the audio processor as a host sees it. It first checks the fixed answers to host queries
 * and the bus layouts, then runs blocks through PreparedProcessor, whose playHead sets transport,
 * tempo and position for each block. Parameters are set by id through setParam before processing.
 * Results are read back from the sample buffers, the level meters and the freeze state. Freeze
 * tests process a block with a host position before calling setFrozen(true), because the capture
 * takes the position the processor last saw.
 */
#include <gtest/gtest.h>
#include "TestHelpers.h"
#include "AllocationCounter.h"
#include "HugeInputs.h"

using namespace TestHelpers;

// A freshly built processor that has never been prepared must already give these answers: no tail
// or latency, MIDI in but not out, and one program named Default.
TEST (Processor, FixedAnswersToTheHost)
{
    PLTrellionAudioProcessor p;
    EXPECT_EQ (p.getName(), "Trellion");
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_FALSE (p.isMidiEffect());
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getProgramName (0), "Default");
    EXPECT_TRUE (p.hasEditor());
    EXPECT_EQ (p.getLatencySamples(), 0);
    EXPECT_EQ (p.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
}

TEST (Processor, BusLayouts)
{
    PLTrellionAudioProcessor p;
    using Set = juce::AudioChannelSet;
    struct Case { Set in, out; bool ok; };
    // Only matching mono or stereo pairs are accepted; a change of channel count, in either
    // direction, or a 5.1 layout is refused.
    for (const auto& c : { Case { Set::stereo(), Set::stereo(), true }, Case { Set::mono(), Set::mono(), true },
                           Case { Set::mono(), Set::stereo(), false }, Case { Set::stereo(), Set::mono(), false },
                           Case { Set::create5point1(), Set::create5point1(), false } })
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        // The streamed descriptions name the failing layout pair in the failure message.
        EXPECT_EQ (p.checkBusesLayoutSupported (layout), c.ok) << c.in.getDescription() << " -> " << c.out.getDescription();
    }
}

// ASSERT_EQ rather than a tolerance: with transport stopped and gains neutral, any rounding
// anywhere in the gain or mix path would fail.
TEST (Processor, StoppedTransportWithNeutralGainsIsBitExact)
{
    PreparedProcessor p;
    p.playHead.playing = false;
    const auto in = ramp (2, 2000, 2100.0f);
    auto audio = in;
    p.process (audio);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 2000; ++i)
            ASSERT_EQ (audio.getSample (ch, i), in.getSample (ch, i));
}

TEST (Processor, GainsAndMix)
{
    // expected is the constant 0.5 input times both gains as linear factors: +6 dB is 1.9952623,
    // -6 dB is 0.5011872, and -24 dB in with +24 dB out cancel, so 0.5 comes back at a 50% mix.
    struct Case { float input, mix, output, expected; };
    // Stopped transport: the engine leaves the block alone, so the mix of dry and wet is the
    // gained input either way and only the gains show.
    for (auto c : { Case { 6.0f, 100.0f, 0.0f, 0.5f * 1.9952623f }, Case { 0.0f, 0.0f, -6.0f, 0.5f * 0.5011872f },
                    Case { -24.0f, 50.0f, 24.0f, 0.5f } })
    {
        PreparedProcessor p;
        p.playHead.playing = false;
        setParam (p.processor, "input", c.input);
        setParam (p.processor, "mix", c.mix);
        setParam (p.processor, "output", c.output);
        // The mix reads back in the parameter's own 0..100 percent units, exactly as set.
        EXPECT_FLOAT_EQ (p.processor.getMixPercent(), c.mix);
        auto audio = constant (2, 512, 0.5f);
        p.process (audio);
        EXPECT_NEAR (audio.getSample (1, 300), c.expected, 1e-5);
    }
}

TEST (Processor, MixBlendsDryAndEngineSignal)
{
    // While recording the first slice the engine fades its input in from 0, so the first output
    // sample is the dry part alone.
    for (float mix : { 0.0f, 40.0f, 100.0f })
    {
        PreparedProcessor p;
        setParam (p.processor, "mix", mix);
        auto audio = constant (2, 2048, 1.0f);
        p.process (audio);
        // With mix m percent the first sample is (1 - m/100) * 1.0 plus a wet part of 0: mix 40
        // gives 0.6 and mix 100 gives 0.
        EXPECT_NEAR (audio.getSample (0, 0), 1.0f - mix / 100.0f, 1e-6) << mix;
        EXPECT_NEAR (audio.getSample (0, 1500), 1.0f, 1e-6) << mix; // past the fade-in
    }
}

TEST (Processor, LevelMeters)
{
    PreparedProcessor stereo;
    stereo.playHead.playing = false;
    auto silent = constant (2, 512, 0.0f);
    stereo.process (silent);
    // Silence reads exactly 0, not a small floor, on both the input and output meters.
    EXPECT_EQ (stereo.processor.getInputLevel (0), 0.0f);
    EXPECT_EQ (stereo.processor.getOutputLevel (1), 0.0f);

    // Full-scale square wave that flips sign every 16 samples: its magnitude is 1 at every sample,
    // so each input channel meters 1.0.
    juce::AudioBuffer<float> square (2, 512);
    for (int i = 0; i < 512; ++i)
        for (int ch = 0; ch < 2; ++ch)
            square.setSample (ch, i, (i / 16) % 2 == 0 ? 1.0f : -1.0f);
    setParam (stereo.processor, "output", -6.0f);
    stereo.process (square);
    EXPECT_FLOAT_EQ (stereo.processor.getInputLevel (0), 1.0f);
    EXPECT_FLOAT_EQ (stereo.processor.getInputLevel (1), 1.0f);
    // The -6 dB output gain scales the passed square to 0.5011872, and the output meter reads that
    // value.
    EXPECT_NEAR (stereo.processor.getOutputLevel (1), 0.5011872f, 1e-5);

    // One channel only: channel 1 does not exist here, and its meters must read 0 rather than any
    // leftover value.
    PreparedProcessor mono (44100.0, 512, 1);
    mono.playHead.playing = false;
    auto one = constant (1, 512, 0.25f);
    mono.process (one);
    EXPECT_FLOAT_EQ (mono.processor.getInputLevel (0), 0.25f);
    EXPECT_EQ (mono.processor.getInputLevel (1), 0.0f);
    EXPECT_EQ (mono.processor.getOutputLevel (1), 0.0f);
}

TEST (Processor, FreezeRestoresTheDrySignalBeforeTheCapturedPosition)
{
    // captured is the host position when freeze is switched on, blockStart is the next block's
    // position, and restored is how many leading samples must equal the dry input. For example,
    // captured 1200 with blockStart 1000 leaves 200 samples before the captured position, and
    // those must be dry.
    struct Case { juce::int64 captured, blockStart; int restored; };
    const int n = 512;
    for (auto c : { Case { 10000, 0, n },          // whole block before the position
                    Case { 1000, 1000, 0 },        // block starts at the position
                    Case { 1200, 1000, 200 },      // the first S - T samples
                    Case { 1000, 2000, 0 } })
    {
        PreparedProcessor p;
        setParam (p.processor, "stutterSync", 0.0f);
        setParam (p.processor, "stutterTimeFree", 5.0f); // short repeating slices: wet differs from dry
        p.processor.prepareToPlay (44100.0, n);
        p.playHead.timeInSamples = c.captured;
        auto first = constant (2, n, 0.0f);
        // One silent block at the capture position, so that setFrozen has a host position to take.
        p.processor.processBlock (first, *std::make_unique<juce::MidiBuffer>());
        p.processor.setFrozen (true);
        ASSERT_TRUE (p.processor.isFreezeCaptured());
        EXPECT_EQ (p.processor.getFreezeStartSample(), (double) c.captured);

        p.playHead.timeInSamples = c.blockStart;
        // Preparing again between the capture and the checked block: the capture must survive it,
        // since the restored count depends on it.
        p.processor.prepareToPlay (44100.0, n);
        const auto in = ramp (2, n, 1000.0f);
        auto audio = in;
        juce::MidiBuffer midi;
        p.processor.processBlock (audio, midi);
        // Only the samples before the restored count are asserted dry; the others are checked
        // through the last sample alone.
        for (int i = 0; i < n; ++i)
        {
            const bool dry = audio.getSample (0, i) == in.getSample (0, i);
            if (i < c.restored)
            {
                ASSERT_TRUE (dry) << i;
            }
        }
        // When the block reaches the captured position, the last sample must differ from the ramp;
        // the short slices set above make the engine output differ from the dry input.
        if (c.restored < n)
        {
            EXPECT_NE (audio.getSample (0, n - 1), in.getSample (0, n - 1)); // engine output after S
        }
    }
}

TEST (Processor, FreezeWithoutAHostPositionCapturesNothing)
{
    PreparedProcessor p;
    // With no play head there is no position, so switching freeze on cannot capture one.
    p.processor.setPlayHead (nullptr);
    auto audio = constant (2, 64, 0.1f);
    juce::MidiBuffer midi;
    p.processor.processBlock (audio, midi);
    p.processor.setFrozen (true);
    EXPECT_TRUE (p.processor.isFrozen());
    EXPECT_FALSE (p.processor.isFreezeCaptured());

    p.processor.setPlayHead (&p.playHead);
    p.playHead.timeInSamples = 4096;
    p.processor.processBlock (audio, midi);
    // Calling setFrozen(true) while already frozen tries the capture again, now that a block with
    // a position has been seen.
    p.processor.setFrozen (true); // still on: switching on again captures
    EXPECT_TRUE (p.processor.isFreezeCaptured());
    // Switching off drops the capture together with the frozen state.
    p.processor.setFrozen (false);
    EXPECT_FALSE (p.processor.isFreezeCaptured());
    EXPECT_FALSE (p.processor.isFrozen());
}

TEST (Processor, LargerBlocksThanAnnouncedAreProcessedInPieces)
{
    PreparedProcessor small (44100.0, 64);
    PreparedProcessor large (44100.0, 64);
    // Both are prepared for 64 samples, but large then receives 1000-sample blocks. Its output
    // must match small's sample for sample with no allocation, so the oversized block has to be
    // worked through in prepared-size pieces.
    large.blockSize = 1000; // the host breaks its promise
    auto a = ramp (2, 3000, 4000.0f);
    auto b = a;
    small.process (a);
    ScopedAllocationCount count;
    // Only the oversized run is counted; small's processing happens before the count starts.
    large.process (b);
    EXPECT_EQ (count.finish(), 0u);
    for (int i = 0; i < 3000; ++i)
        ASSERT_FLOAT_EQ (a.getSample (0, i), b.getSample (0, i)) << i;
}

// A NaN or an infinity from the host is no sound: it becomes silence where it enters, so no
// repeat, dry copy or freeze can play it again, whatever the timing, transport and freeze.
TEST (Processor, NonFiniteInputBecomesSilenceWhereItEnters)
{
    // stutterIndex and refreshIndex are raw values for the tempo-synced time parameters; seconds
    // sets how long the rendered signal is.
    struct Timing { const char* name; float stutterIndex, refreshIndex; double bpm; float mix; double seconds; };
    const Timing timings[] = { { "defaults", 14.0f, 16.0f, 120.0, 100.0f, 1.5 },
                               { "1 BAR in 2 BARS at 60 BPM, mix 60", 21.0f, 22.0f, 60.0, 60.0f, 9.0 } };
    // Non-finite values go into block 2 only, samples 1024 to 1535 at n = 512.
    const int n = 512, badBlock = 2;

    for (const auto& timing : timings)
        for (const float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
            for (const bool playing : { true, false })
                for (const bool frozen : { false, true })
                {
                    SCOPED_TRACE (juce::String (timing.name) + ", " + juce::String (bad) + (playing ? ", playing" : ", stopped")
                                  + (frozen ? ", frozen" : ""));
                    PreparedProcessor p (44100.0, n);
                    setParam (p.processor, "stutterTimeBpm", timing.stutterIndex);
                    setParam (p.processor, "refreshTimeBpm", timing.refreshIndex);
                    setParam (p.processor, "mix", timing.mix);
                    p.playHead.bpm = timing.bpm;
                    p.playHead.playing = playing;
                    if (frozen)
                    {
                        // Captured far ahead: everything played here is restored from the dry copy.
                        p.playHead.timeInSamples = 1 << 30;
                        // A silent block at that far position, so that setFrozen captures it.
                        auto first = constant (2, n, 0.0f);
                        p.process (first);
                        p.processor.setFrozen (true);
                        ASSERT_TRUE (p.processor.isFreezeCaptured());
                        // Rewinding puts the captured position ahead of every sample rendered
                        // below.
                        p.playHead.timeInSamples = 0;
                    }

                    // For example, 1.5 s gives 66150 samples and 9 s gives 396900, enough for
                    // repeats and refreshes to replay block 2.
                    const int total = (int) (timing.seconds * 44100.0);
                    juce::AudioBuffer<float> in (2, total);
                    for (int ch = 0; ch < 2; ++ch)
                        for (int i = 0; i < total; ++i)
                            in.setSample (ch, i, 0.5f * std::sin (0.01f * (float) (i + 7 * ch)));
                    for (int ch = 0; ch < 2; ++ch)
                        for (int i = badBlock * n + ch; i < (badBlock + 1) * n; i += 2)
                            in.setSample (ch, i, i % 4 < 2 ? bad : -bad);
                    auto audio = in;
                    p.process (audio);

                    int nonFinite = 0, lastNonFinite = -1, changed = 0;
                    for (int ch = 0; ch < 2; ++ch)
                        for (int i = 0; i < total; ++i)
                        {
                            const float x = in.getSample (ch, i), y = audio.getSample (ch, i);
                            if (! std::isfinite (y))
                            {
                                ++nonFinite;
                                lastNonFinite = std::max (lastNonFinite, i);
                            }
                            // Stopped, the audio passes: the finite input as it was, the rest silent.
                            changed += ! playing && ! (y == (std::isfinite (x) ? x : 0.0f));
                        }
                    // The position of the last bad output sample is streamed to show how far the
                    // bad value spread.
                    EXPECT_EQ (nonFinite, 0) << "the last at sample " << lastNonFinite;
                    EXPECT_EQ (changed, 0);
                    // The meters must stay finite as well, because they read the same values as
                    // the audio.
                    for (int ch = 0; ch < 2; ++ch)
                        EXPECT_TRUE (std::isfinite (p.processor.getInputLevel (ch)) && std::isfinite (p.processor.getOutputLevel (ch)));
                }
}

// Finite input far beyond full scale overflows on the way (gains, the dry/wet difference, the
// squares of the meters); nothing that leaves the processor, sound or meter, may be non-finite.
TEST (Processor, HugeInputsLeaveOnlyFiniteSamplesAndLevels)
{
    for (const auto& c : HugeInputs::cases)
    {
        SCOPED_TRACE (c.name);
        PreparedProcessor p (HugeInputs::sampleRate, HugeInputs::blockSize);
        p.playHead.playing = c.playing;
        HugeInputs::applyCase (c, [&p] (const char* id, float value) { setParam (p.processor, id, value); });
        // Proves the case really switched every effect module on, so the overflow paths of all
        // modules run.
        if (c.everyModule)
        {
            for (int m = 0; m < numEffectModules; ++m)
                ASSERT_TRUE (p.processor.engine.isModuleActive (m)) << m;
        }

        auto audio = HugeInputs::squareWave (c.amplitude);
        int nonFiniteLevels = 0;
        // The blocks are cut here rather than in PreparedProcessor, so that the meters can be read
        // and the play head advanced after each block.
        for (int start = 0; start < HugeInputs::numSamples; start += HugeInputs::blockSize)
        {
            // The last block may be shorter than blockSize when numSamples is not a multiple of
            // it.
            const int n = std::min (HugeInputs::blockSize, HugeInputs::numSamples - start);
            // This buffer refers to audio's own channel data from start on, so processing writes
            // straight back into audio.
            juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start, n);
            p.processor.processBlock (block, p.midi);
            p.playHead.timeInSamples += n;
            for (int ch = 0; ch < 2; ++ch)
                nonFiniteLevels += (std::isfinite (p.processor.getInputLevel (ch)) ? 0 : 1)
                                   + (std::isfinite (p.processor.getOutputLevel (ch)) ? 0 : 1);
        }
        EXPECT_EQ (HugeInputs::countNonFinite (audio), 0);
        EXPECT_EQ (nonFiniteLevels, 0);
        // The meter reads the true level of such a signal, not some stand-in.
        EXPECT_NEAR (p.processor.getInputLevel (0) / c.amplitude, 1.0f, 1e-6f);
    }
}

TEST (Processor, NoAllocationOnTheAudioThreadIncludingAutomation)
{
    PreparedProcessor p;
    setParam (p.processor, "delayMix", 30.0f);
    setParam (p.processor, "lopassFreq", 2000.0f);
    // Prepared after the delay and lowpass changes, so that any buffers those settings need exist
    // before counting starts.
    p.processor.prepareToPlay (44100.0, 512);
    auto audio = ramp (2, 512, 600.0f);
    juce::MidiBuffer midi;
    auto* gateMix = p.processor.parameters.getParameter ("gateMix");
    auto* reverbFollow = p.processor.parameters.getParameter ("reverbFollow");
    auto* mix = p.processor.parameters.getParameter ("mix");

    // Counting starts after all setup. Every automation change, block and the freeze capture below
    // falls inside the count.
    ScopedAllocationCount count;
    for (int block = 0; block < 200; ++block)
    {
        // What the VST3 wrapper does with automation delivered with a block.
        const float v = (float) (block % 10) / 10.0f;
        for (auto* param : { gateMix, reverbFollow, mix })
        {
            param->setValue (v);
            // Listeners are notified on the audio thread as well, so any work they do there is
            // counted too.
            param->sendValueChangedMessageToListeners (v);
        }
        p.processor.processBlock (audio, midi);
        p.playHead.timeInSamples += 512;
        // Freeze goes on halfway through, so the capture and the frozen blocks that follow are
        // inside the count.
        if (block == 100)
            p.processor.setFrozen (true);
    }
    EXPECT_EQ (count.finish(), 0u);
    // The last block sets gateMix to 0.9, which is non-zero, so the gate module must be running.
    EXPECT_TRUE (p.processor.engine.isModuleActive ((int) EffectModuleId::gate));
}
