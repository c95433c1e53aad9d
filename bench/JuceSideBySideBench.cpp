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
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int blocksPerSecond = (int) (sampleRate / blockSize) + 1;
const juce::dsp::ProcessSpec stereoSpec { sampleRate, (juce::uint32) blockSize, 2 };

// One second of the same noise for every contender, made outside the timed loop.
const juce::AudioBuffer<float>& source()
{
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

void setKnob (ModuleFrame& frame, int paramIndex, float value)
{
    frame.store (parameterTable[(size_t) paramIndex].slot, value);
    frame.store (parameterTable[(size_t) paramIndex + 1].slot, value);
}

// Times processBlock over the second of audio, block by block, and reports the realtime factor.
template <typename ProcessBlock>
void timeBlocks (benchmark::State& state, ProcessBlock&& processBlock)
{
    juce::ScopedNoDenormals noDenormals;
    juce::AudioBuffer<float> block (2, blockSize);
    const auto& audio = source();
    double seconds = 0.0;
    for (auto _ : state)
    {
        const auto start = juce::Time::getHighResolutionTicks();
        for (int b = 0; b < blocksPerSecond; ++b)
        {
            for (int ch = 0; ch < 2; ++ch)
                block.copyFrom (ch, 0, audio, ch, b * blockSize, blockSize);
            processBlock (block);
            benchmark::DoNotOptimize (block.getReadPointer (0));
        }
        seconds += juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start);
    }
    state.counters["realtime"] = seconds > 0.0 ? (double) state.iterations() / seconds : 0.0;
}

// A chain module over the block as one run, as the engine hands it a stretch without boundaries.
template <typename Module>
void runPerSample (Module& module, juce::AudioBuffer<float>& block)
{
    ModuleRun run;
    run.channels = block.getArrayOfWritePointers();
    run.numChannels = block.getNumChannels();
    run.numSamples = block.getNumSamples();
    run.start = { 0, 24000, 0, 96000 };
    module.process (run);
}

void ourReverb (benchmark::State& state)
{
    auto reverb = std::make_unique<ReverbModule>();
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
// dsp::Chorus over a block, in place.
void runJuceChorus (juce::dsp::Chorus<float>& chorus, juce::AudioBuffer<float>& b)
{
    juce::dsp::AudioBlock<float> block (b);
    chorus.process (juce::dsp::ProcessContextReplacing<float> (block));
}

void ourChorus (benchmark::State& state)
{
    auto chorus = std::make_unique<ChorusModule>();
    setKnob (chorus->frame, ParamIndex::chorusMix, 50.0f);
    setKnob (chorus->frame, ParamIndex::chorusDepth, 30.0f);
    setKnob (chorus->frame, ParamIndex::chorusRate, 0.6f);
    chorus->prepare (stereoSpec);
    timeBlocks (state, [&] (juce::AudioBuffer<float>& b) { runPerSample (*chorus, b); });
}

void juceChorus (benchmark::State& state)
{
    juce::dsp::Chorus<float> chorus;
    chorus.setMix (0.5f);
    chorus.setDepth (0.3f);
    chorus.setRate (0.6f);
    chorus.prepare (stereoSpec);
    timeBlocks (state, [&] (juce::AudioBuffer<float>& b) { runJuceChorus (chorus, b); });
}

void ourFlanger (benchmark::State& state)
{
    auto flanger = std::make_unique<FlangerModule>();
    setKnob (flanger->frame, ParamIndex::flangerMix, 50.0f);
    setKnob (flanger->frame, ParamIndex::flangerDepth, 25.0f);
    setKnob (flanger->frame, ParamIndex::flangerRate, 1.0f);
    setKnob (flanger->frame, ParamIndex::flangerFeedback, 0.5f);
    flanger->prepare (stereoSpec);
    timeBlocks (state, [&] (juce::AudioBuffer<float>& b) { runPerSample (*flanger, b); });
}

// A short centre delay and plenty of feedback.
void juceChorusAsFlanger (benchmark::State& state)
{
    juce::dsp::Chorus<float> chorus;
    chorus.setMix (0.5f);
    chorus.setDepth (0.25f);
    chorus.setRate (1.0f);
    chorus.setCentreDelay (5.05f);
    chorus.setFeedback (0.5f);
    chorus.prepare (stereoSpec);
    timeBlocks (state, [&] (juce::AudioBuffer<float>& b) { runJuceChorus (chorus, b); });
}

void ourVibrato (benchmark::State& state)
{
    auto vibrato = std::make_unique<VibratoModule>();
    setKnob (vibrato->frame, ParamIndex::vibratoMix, 100.0f);
    setKnob (vibrato->frame, ParamIndex::vibratoDepth, 50.0f);
    setKnob (vibrato->frame, ParamIndex::vibratoRate, 1.0f);
    vibrato->prepare (stereoSpec);
    timeBlocks (state, [&] (juce::AudioBuffer<float>& b) { runPerSample (*vibrato, b); });
}

// The delayed signal alone: mix 1, no feedback.
void juceChorusAsVibrato (benchmark::State& state)
{
    juce::dsp::Chorus<float> chorus;
    chorus.setMix (1.0f);
    chorus.setDepth (0.5f);
    chorus.setRate (1.0f);
    chorus.setCentreDelay (12.5f);
    chorus.setFeedback (0.0f);
    chorus.prepare (stereoSpec);
    timeBlocks (state, [&] (juce::AudioBuffer<float>& b) { runJuceChorus (chorus, b); });
}

void ourPhaser (benchmark::State& state)
{
    PhaserModule phaser;
    setKnob (phaser.frame, ParamIndex::phaserMix, 50.0f);
    setKnob (phaser.frame, ParamIndex::phaserDepth, 50.0f);
    setKnob (phaser.frame, ParamIndex::phaserRate, 1.0f);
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
    phaser.setFeedback (0.7f);
    phaser.prepare (stereoSpec);
    timeBlocks (state, [&] (juce::AudioBuffer<float>& b)
    {
        juce::dsp::AudioBlock<float> block (b);
        phaser.process (juce::dsp::ProcessContextReplacing<float> (block));
    });
}
} // namespace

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
