// Our reverb, compressor, limiter, chorus, flanger, vibrato and phaser modules beside JUCE's nearest
// processors (dsp::Chorus set up as a flanger and as a vibrato, as its documentation suggests, for
// the two without a JUCE processor of their own), each fed the same second of stereo 48 kHz noise
// in 512-sample blocks. "realtime" is how many times faster than
// real time one core runs the processor alone; compare the pairs' figures for the cost ratio.
#include <benchmark/benchmark.h>
#include "engine/modules/ChorusModule.h"
#include "engine/modules/CompressorModule.h"
#include "engine/modules/FlangerModule.h"
#include "engine/modules/LimiterModule.h"
#include "engine/modules/PhaserModule.h"
#include "engine/modules/ReverbModule.h"
#include "engine/modules/VibratoModule.h"

namespace
{
// 48000 / 512 is 93.75, cut to 93, plus one gives 94 blocks (48128 samples), so the blocks cover a
// full second with a little to spare.
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int blocksPerSecond = (int) (sampleRate / blockSize) + 1;
const juce::dsp::ProcessSpec stereoSpec { sampleRate, (juce::uint32) blockSize, 2 };

// One second of the same noise for every contender, made outside the timed loop.
const juce::AudioBuffer<float>& source()
{
    // Built on the first call and kept for the life of the process, so the noise is made once,
    // outside any timed loop. Seed 5 makes it the same in every run, with each sample in [-0.5,
    // 0.5).
    static const juce::AudioBuffer<float> audio = []
    {
        juce::AudioBuffer<float> b (2, blocksPerSecond * blockSize);
        juce::Random r (5);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < b.getNumSamples(); ++i)
                b.setSample (ch, i, r.nextFloat() - 0.5f);
        return b;
    }();
    return audio;
}

// Writes the value to the parameter's slot and to the slot of the table entry after it, so both
// hold the same value and the knob stands still instead of moving between two.
void setKnob (ModuleFrame& frame, int paramIndex, float value)
{
    frame.store (parameterTable[(size_t) paramIndex].slot, value);
    frame.store (parameterTable[(size_t) paramIndex + 1].slot, value);
}

// Times processBlock over the second of audio, block by block, and reports the realtime factor.
template <typename ProcessBlock>
void timeBlocks (benchmark::State& state, ProcessBlock&& processBlock)
{
    // Denormal numbers are flushed to zero while this lives, so decaying signals in either
    // contender cost no slow arithmetic.
    juce::ScopedNoDenormals noDenormals;
    juce::AudioBuffer<float> block (2, blockSize);
    const auto& audio = source();
    double seconds = 0.0;
    for (auto _ : state)
    {
        // The clock runs around the whole loop of blocks, so the copying of input is timed too,
        // equally for both contenders.
        const auto start = juce::Time::getHighResolutionTicks();
        for (int b = 0; b < blocksPerSecond; ++b)
        {
            // The processors work in place, so each block is copied afresh from the source;
            // without this, a processor would be fed its own earlier output.
            for (int ch = 0; ch < 2; ++ch)
                block.copyFrom (ch, 0, audio, ch, b * blockSize, blockSize);
            processBlock (block);
            // Keeps the compiler from dropping processing whose output is never read.
            benchmark::DoNotOptimize (block.getReadPointer (0));
        }
        seconds += juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start);
    }
    // Each iteration counts as one second of audio: 200 iterations in 0.5 s give a factor of 400.
    // Zero time gives 0 rather than a division by zero.
    state.counters["realtime"] = seconds > 0.0 ? (double) state.iterations() / seconds : 0.0;
}

// A chain module over the block as one run, as the engine hands it a stretch without boundaries.
template <typename Module>
void runPerSample (Module& module, juce::AudioBuffer<float>& block)
{
    ModuleRun run;
    // The run points straight at the block's channels, so the module writes its output in place.
    run.channels = block.getArrayOfWritePointers();
    run.numChannels = block.getNumChannels();
    run.numSamples = block.getNumSamples();
    // The same start is given to every block, so no run carries on from where the previous block's
    // run ended.
    run.start = { 0, 24000, 0, 96000 };
    module.process (run);
}

void ourReverb (benchmark::State& state)
{
    auto reverb = std::make_unique<ReverbModule>();
    // Set before prepare, so the module is prepared with its mix already at 50.
    setKnob (reverb->frame, ParamIndex::reverbMix, 50.0f);
    reverb->prepare (stereoSpec);
    timeBlocks (state, [&] (juce::AudioBuffer<float>& b) { runPerSample (*reverb, b); });
}

void juceReverb (benchmark::State& state)
{
    juce::dsp::Reverb reverb;
    juce::dsp::Reverb::Parameters p;
    p.roomSize = 0.2f; // Tail 2
    p.damping = 0.3f;  // Diffuse 70
    p.wetLevel = 0.5f;
    p.dryLevel = 0.5f;
    p.width = 1.0f;
    reverb.setParameters (p);
    reverb.prepare (stereoSpec);
    timeBlocks (state, [&] (juce::AudioBuffer<float>& b)
    {
        // The AudioBlock wraps the buffer's own channels, and the replacing context makes the
        // processor write its output over its input.
        juce::dsp::AudioBlock<float> block (b);
        reverb.process (juce::dsp::ProcessContextReplacing<float> (block));
    });
}

void ourCompressor (benchmark::State& state)
{
    CompressorModule compressor;
    setKnob (compressor.frame, ParamIndex::compressorMix, 100.0f);
    compressor.prepare (stereoSpec);
    timeBlocks (state, [&] (juce::AudioBuffer<float>& b) { runPerSample (compressor, b); });
}

void juceCompressor (benchmark::State& state)
{
    juce::dsp::Compressor<float> compressor;
    // Threshold is in dB, and attack and release are in ms. The noise peaks near 0.5, about -6
    // dBFS, so its loudest parts lie above the -12 dB threshold.
    compressor.setThreshold (-12.0f);
    compressor.setRatio (4.0f);
    compressor.setAttack (1.0f);
    compressor.setRelease (100.0f);
    compressor.prepare (stereoSpec);
    timeBlocks (state, [&] (juce::AudioBuffer<float>& b)
    {
        juce::dsp::AudioBlock<float> block (b);
        compressor.process (juce::dsp::ProcessContextReplacing<float> (block));
    });
}

void ourLimiter (benchmark::State& state)
{
    LimiterModule limiter;
    setKnob (limiter.frame, ParamIndex::limiterMix, 100.0f);
    limiter.prepare (stereoSpec);
    // The limiter is driven through its own processBlock with a fixed position, not through
    // runPerSample.
    timeBlocks (state, [&] (juce::AudioBuffer<float>& b) { limiter.processBlock (b, { 0, 24000, 0, 96000 }); });
}

void juceLimiter (benchmark::State& state)
{
    juce::dsp::Limiter<float> limiter;
    limiter.setThreshold (-3.0f);
    limiter.setRelease (10.0f);
    limiter.prepare (stereoSpec);
    timeBlocks (state, [&] (juce::AudioBuffer<float>& b)
    {
        juce::dsp::AudioBlock<float> block (b);
        limiter.process (juce::dsp::ProcessContextReplacing<float> (block));
    });
}
// One of our chain modules with the given knobs, each standing still.
template <typename Module>
void timeModule (benchmark::State& state, std::initializer_list<std::pair<int, float>> knobs)
{
    auto module = std::make_unique<Module>();
    // Each knob is set before prepare, as in the benchmarks above that set up one module by hand.
    for (const auto& [index, value] : knobs)
        setKnob (module->frame, index, value);
    module->prepare (stereoSpec);
    timeBlocks (state, [&] (juce::AudioBuffer<float>& b) { runPerSample (*module, b); });
}

// dsp::Chorus; 7 ms and no feedback are its own defaults.
void timeJuceChorus (benchmark::State& state, float mix, float depth, float rate, float centreDelayMs = 7.0f, float feedback = 0.0f)
{
    // JUCE takes mix and depth as fractions from 0 to 1, rate in Hz and centre delay in ms.
    juce::dsp::Chorus<float> chorus;
    chorus.setMix (mix);
    chorus.setDepth (depth);
    chorus.setRate (rate);
    chorus.setCentreDelay (centreDelayMs);
    chorus.setFeedback (feedback);
    chorus.prepare (stereoSpec);
    timeBlocks (state, [&] (juce::AudioBuffer<float>& b)
    {
        juce::dsp::AudioBlock<float> block (b);
        chorus.process (juce::dsp::ProcessContextReplacing<float> (block));
    });
}

void ourChorus (benchmark::State& state)
{
    // Our knobs are in percent where JUCE's are fractions: mix 50 and depth 30 match juceChorus's
    // 0.5 and 0.3, and the rate of 0.6 is the same figure in both.
    timeModule<ChorusModule> (state, { { ParamIndex::chorusMix, 50.0f }, { ParamIndex::chorusDepth, 30.0f }, { ParamIndex::chorusRate, 0.6f } });
}

void juceChorus (benchmark::State& state) { timeJuceChorus (state, 0.5f, 0.3f, 0.6f); }

void ourFlanger (benchmark::State& state)
{
    // Mix 50 and depth 25 match juceChorusAsFlanger's 0.5 and 0.25; rate 1 and feedback 0.5 are
    // the same figures in both.
    timeModule<FlangerModule> (state, { { ParamIndex::flangerMix, 50.0f }, { ParamIndex::flangerDepth, 25.0f }, { ParamIndex::flangerRate, 1.0f },
                                        { ParamIndex::flangerFeedback, 0.5f } });
}

// A short centre delay and plenty of feedback.
void juceChorusAsFlanger (benchmark::State& state) { timeJuceChorus (state, 0.5f, 0.25f, 1.0f, 5.05f, 0.5f); }

void ourVibrato (benchmark::State& state)
{
    // Mix 100 and depth 50 match juceChorusAsVibrato's 1.0 and 0.5.
    timeModule<VibratoModule> (state, { { ParamIndex::vibratoMix, 100.0f }, { ParamIndex::vibratoDepth, 50.0f }, { ParamIndex::vibratoRate, 1.0f } });
}

// The delayed signal alone: mix 1, no feedback.
void juceChorusAsVibrato (benchmark::State& state) { timeJuceChorus (state, 1.0f, 0.5f, 1.0f, 12.5f); }

void ourPhaser (benchmark::State& state)
{
    PhaserModule phaser;
    setKnob (phaser.frame, ParamIndex::phaserMix, 50.0f);
    setKnob (phaser.frame, ParamIndex::phaserDepth, 50.0f);
    setKnob (phaser.frame, ParamIndex::phaserRate, 1.0f);
    // The order is written to its own slot only, not also to the next entry as setKnob would do.
    phaser.frame.store (parameterTable[(size_t) ParamIndex::phaserOrder].slot, 4.0f);
    phaser.prepare (stereoSpec);
    timeBlocks (state, [&] (juce::AudioBuffer<float>& b) { runPerSample (phaser, b); });
}

void jucePhaser (benchmark::State& state)
{
    juce::dsp::Phaser<float> phaser;
    phaser.setMix (0.5f);
    phaser.setDepth (0.5f);
    phaser.setRate (1.0f);
    // The feedback of 0.7 has no matching knob set on our phaser above.
    phaser.setFeedback (0.7f);
    phaser.prepare (stereoSpec);
    timeBlocks (state, [&] (juce::AudioBuffer<float>& b)
    {
        juce::dsp::AudioBlock<float> block (b);
        phaser.process (juce::dsp::ProcessContextReplacing<float> (block));
    });
}
} // namespace

// Each of ours is registered just before its JUCE counterpart, so the pairs sit together in the
// output; the unit only sets how times are shown.
BENCHMARK (ourReverb)->Unit (benchmark::kMillisecond);
BENCHMARK (juceReverb)->Unit (benchmark::kMillisecond);
BENCHMARK (ourCompressor)->Unit (benchmark::kMillisecond);
BENCHMARK (juceCompressor)->Unit (benchmark::kMillisecond);
BENCHMARK (ourLimiter)->Unit (benchmark::kMillisecond);
BENCHMARK (juceLimiter)->Unit (benchmark::kMillisecond);
BENCHMARK (ourChorus)->Unit (benchmark::kMillisecond);
BENCHMARK (juceChorus)->Unit (benchmark::kMillisecond);
BENCHMARK (ourFlanger)->Unit (benchmark::kMillisecond);
BENCHMARK (juceChorusAsFlanger)->Unit (benchmark::kMillisecond);
BENCHMARK (ourVibrato)->Unit (benchmark::kMillisecond);
BENCHMARK (juceChorusAsVibrato)->Unit (benchmark::kMillisecond);
BENCHMARK (ourPhaser)->Unit (benchmark::kMillisecond);
BENCHMARK (jucePhaser)->Unit (benchmark::kMillisecond);
