// One effect module alone against JUCE's nearest processor, on the same prepared stereo noise at
// 48 kHz in 512-sample blocks. Both report "realtime" (how many times faster than real time one
// core processes), so the cost ratio is the quotient of the two figures.
#include <benchmark/benchmark.h>
#include "engine/modules/ChorusModule.h"
#include "engine/modules/PhaserModule.h"

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int numBlocks = 94; // about one second

struct Noise
{
    Noise()
    {
        juce::Random r (11);
        input.setSize (2, numBlocks * blockSize);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < input.getNumSamples(); ++i)
                input.setSample (ch, i, r.nextFloat() - 0.5f);
        block.setSize (2, blockSize);
    }

    // Copies block b of the prepared input into the working block.
    void load (int b)
    {
        for (int ch = 0; ch < 2; ++ch)
            block.copyFrom (ch, 0, input, ch, b * blockSize, blockSize);
    }

    juce::AudioBuffer<float> input, block;
};

juce::dsp::ProcessSpec stereoSpec() { return { sampleRate, (juce::uint32) blockSize, 2 }; }

void report (benchmark::State& state, double seconds)
{
    const double audioSeconds = (double) state.iterations() * numBlocks * blockSize / sampleRate;
    state.counters["realtime"] = seconds > 0.0 ? audioSeconds / seconds : 0.0;
}

// Times `processBlock (noise.block)` over one second of blocks per iteration.
template <typename ProcessBlock>
void timeBlocks (benchmark::State& state, ProcessBlock&& processBlock)
{
    Noise noise;
    double seconds = 0.0;
    for (auto _ : state)
    {
        for (int b = 0; b < numBlocks; ++b)
        {
            noise.load (b);
            const auto start = juce::Time::getHighResolutionTicks();
            processBlock (noise.block);
            seconds += juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start);
        }
        benchmark::DoNotOptimize (noise.block.getReadPointer (0));
    }
    report (state, seconds);
}

// Our module, prepared and set by `setUp`, each block one run as the engine hands it over.
template <typename Module, typename SetUp>
void moduleAlone (benchmark::State& state, SetUp&& setUp)
{
    Module module;
    setUp (module.frame);
    module.prepare (stereoSpec());
    SlicePosition position { 0, 1 << 28, 0, 1 << 28 };
    timeBlocks (state, [&] (juce::AudioBuffer<float>& block)
    {
        ModuleRun run;
        run.channels = block.getArrayOfWritePointers();
        run.numChannels = 2;
        run.numSamples = blockSize;
        run.start = position;
        module.process (run);
        position.stutterPos += blockSize;
        position.refreshPos += blockSize;
    });
}

// JUCE's processor, prepared and set by `setUp`, on the same blocks.
template <typename Processor, typename SetUp>
void juceAlone (benchmark::State& state, SetUp&& setUp)
{
    Processor processor;
    processor.prepare (stereoSpec());
    setUp (processor);
    timeBlocks (state, [&] (juce::AudioBuffer<float>& block)
    {
        juce::dsp::AudioBlock<float> audio (block);
        processor.process (juce::dsp::ProcessContextReplacing<float> (audio));
    });
}

void store (ModuleFrame& frame, int paramIndex, float value)
{
    frame.store (slotOf (paramIndex), value);
    frame.store (slotOf (paramIndex) + 1, value);
}

void chorus (benchmark::State& s)
{
    moduleAlone<ChorusModule> (s, [] (ModuleFrame& f)
    {
        store (f, ParamIndex::chorusMix, 50.0f);
        store (f, ParamIndex::chorusDepth, 30.0f);
        store (f, ParamIndex::chorusRate, 0.6f);
    });
}

void juceChorus (benchmark::State& s)
{
    juceAlone<juce::dsp::Chorus<float>> (s, [] (juce::dsp::Chorus<float>& c)
    {
        c.setMix (0.5f);
        c.setDepth (0.3f);
        c.setRate (0.6f);
    });
}

void phaser (benchmark::State& s)
{
    moduleAlone<PhaserModule> (s, [] (ModuleFrame& f)
    {
        store (f, ParamIndex::phaserMix, 50.0f);
        store (f, ParamIndex::phaserDepth, 50.0f);
        store (f, ParamIndex::phaserRate, 1.0f);
        f.store (slotOf (ParamIndex::phaserOrder), 4.0f);
    });
}

void jucePhaser (benchmark::State& s)
{
    juceAlone<juce::dsp::Phaser<float>> (s, [] (juce::dsp::Phaser<float>& p)
    {
        p.setMix (0.5f);
        p.setDepth (0.5f);
        p.setRate (1.0f);
        p.setFeedback (0.7f);
    });
}
} // namespace

BENCHMARK (chorus)->Unit (benchmark::kMillisecond);
BENCHMARK (juceChorus)->Unit (benchmark::kMillisecond);
BENCHMARK (phaser)->Unit (benchmark::kMillisecond);
BENCHMARK (jucePhaser)->Unit (benchmark::kMillisecond);
