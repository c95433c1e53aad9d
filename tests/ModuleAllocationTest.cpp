/*
 * Runs the whole processor for 200 blocks of 512 samples at 48 kHz with one module's parameters
 * set to fresh random values before every block, once for each of the 24 listed modules. It
 * expects the allocation count opened just before that loop to read zero and the module to be
 * active afterwards. A fake play head reports a playing transport at 120 BPM whose sample time the
 * loop advances by one block per block. Parameters are written through setValueNotifyingHost, the
 * route host automation takes.
 */
#include <gtest/gtest.h>
#include "AllocationCounter.h"
#include "processor/PLTrellionAudioProcessor.h"

namespace
{
class PlayingTransport : public juce::AudioPlayHead
{
public:
    // Builds a new PositionInfo on every call from the current time, so each block sees the
    // position the loop has advanced to.
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (120.0);
        info.setIsPlaying (true);
        info.setTimeInSamples (time);
        return info;
    }

    // Advanced by blockSize after each processBlock, so consecutive calls report contiguous
    // playback.
    juce::int64 time = 0;
};
} // namespace

// Each module switched on and every one of its parameters automated from the audio thread,
// block by block, through the processor: nothing on that thread allocates.
class ModuleAllocation : public ::testing::TestWithParam<EffectModuleId> {};

TEST_P (ModuleAllocation, NoneWhileAutomated)
{
    const int module = (int) GetParam();
    PLTrellionAudioProcessor processor;
    PlayingTransport transport;
    processor.setPlayHead (&transport);
    const int blockSize = 512;
    processor.prepareToPlay (48000.0, blockSize);

    // Collected before the allocation count starts, because push_back may allocate.
    std::vector<juce::RangedAudioParameter*> params;
    for (const auto& spec : parameterTable)
        if (spec.module == module)
            params.push_back (processor.parameters.getParameter (spec.id));

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    juce::Random random (42);

    // Counting starts only here, so prepareToPlay, the parameter list and the buffer are not
    // counted.
    ScopedAllocationCount allocations;
    for (int block = 0; block < 200; ++block)
    {
        // nextFloat gives a normalised value in [0, 1), the range setValueNotifyingHost takes; the
        // fixed seed 42 makes every run draw the same sequence.
        for (size_t i = 0; i < params.size(); ++i)
            params[i]->setValueNotifyingHost (random.nextFloat());

        // Refilled each block because processBlock works in place; the phase index block *
        // blockSize + s keeps the sine continuous across blocks.
        for (int ch = 0; ch < 2; ++ch)
            for (int s = 0; s < blockSize; ++s)
                buffer.setSample (ch, s, 0.5f * std::sin (0.05f * (float) (block * blockSize + s)));

        processor.processBlock (buffer, midi);
        transport.time += blockSize;
    }
    EXPECT_EQ (allocations.finish(), 0u);
    // Shows the zero count came from a run in which this module was engaged.
    EXPECT_TRUE (processor.engine.isModuleActive (module));
}

// Each case is named after the module's title with spaces removed, since test names may not hold
// spaces.
INSTANTIATE_TEST_SUITE_P (Modules, ModuleAllocation,
                          ::testing::Values (EffectModuleId::gate, EffectModuleId::sidechain, EffectModuleId::fade,
                                             EffectModuleId::lopass, EffectModuleId::hipass, EffectModuleId::saturation,
                                             EffectModuleId::distortion, EffectModuleId::bitcrusher, EffectModuleId::lofi,
                                             EffectModuleId::vinyl, EffectModuleId::tapesim, EffectModuleId::telephone,
                                             EffectModuleId::exciter, EffectModuleId::deesser, EffectModuleId::tremolo,
                                             EffectModuleId::vibrato, EffectModuleId::chorus, EffectModuleId::flanger,
                                             EffectModuleId::phaser, EffectModuleId::spread, EffectModuleId::delay,
                                             EffectModuleId::reverb, EffectModuleId::compressor, EffectModuleId::limiter),
                          [] (const auto& testInfo) { return juce::String (getModuleTitle ((int) testInfo.param)).removeCharacters (" ").toStdString(); });
