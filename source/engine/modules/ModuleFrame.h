#pragma once

// The frame every effect module carries, and the skeletons that run a module's effect. A new
// module keeps its knobs in a ModuleFrame and, in its process (run), hands its effect to one
// skeleton; the skeleton does Inactive, the Input and Output gains, the mix law and mix off.
//  - processRun: the effect as a kernel (xin, channel, i, p) giving one wet sample. The plain
//    choice, and the right one when every sample needs work of its own anyway.
//  - processRunInSpans: the effect as a kernel (span) over up to two channels and 64 samples at
//    once, so the work only a recurrence forces goes sample by sample and the rest runs in loops
//    that vectorise. Its output must be, bit for bit, what processRun's kernel would give.
//  - processBlockAt: for a module that works whole blocks after the chain (the limiter); it offers
//    processBlock (buffer, pos) in place of process (run), which RunsPerBlock tells the engine.
// What a kernel may assume: samples come in time order, and a sample's channels in order; no
// slice or cycle boundary falls inside a run; a kernel sees only samples whose mix is on, already
// multiplied by the Input gain; p (span.progress) is the Follow progress, and 0 while no knob
// sweeps. State that the channels share (an oscillator, a write position) steps where
// span.stepsSharedState() (channel 0's turn); the other channels read it as channel 0 left it.

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <type_traits>
#include <utility>
#include <juce_dsp/juce_dsp.h>
#include "EffectModuleId.h"
#include "../../parameters/ParameterTable.h"

// Where a sample stands in the stutter slice and the refresh cycle.
struct SlicePosition
{
    int stutterPos = 0, stutterLen = 1, refreshPos = 0, refreshLen = 1;
};

enum class MixLaw
{
    dryCrossfade,        // (1 - m) x + m outGain wet
    dryCrossfadeClamped, // the same with m limited to 0..1
    wetSideOutput,       // (1 - m) xin + m outGain wet
    gainedCrossfade,     // outGain ((1 - m) xin + m wet)
    addedWet,            // outGain (xin + m wet)
    gainedDryCrossfade   // outGain ((1 - m) x + m wet), m limited to 0..1; mix off gives x
};

// Gain of a decibel value; -100 dB and below are silence.
inline float decibelsToGain (float dB) noexcept
{
    return dB > -100.0f ? std::pow (10.0f, dB * 0.05f) : 0.0f;
}

// The volume knobs' gain: silent at their -60.1 dB bottom.
inline float decibelsToGainWithFloor (float gain, float dB) noexcept
{
    return (dB <= -60.1f || dB <= -100.0f) ? 0.0f : gain * std::pow (10.0f, dB * 0.05f);
}

// One step of a knob smoother: the knob's current value becomes the target (restarting the
// ramp when it moved) and the next value is taken.
inline float nextSmoothed (juce::SmoothedValue<float>& smoother, float target) noexcept
{
    smoother.setTargetValue (target);
    return smoother.getNextValue();
}

inline float gainToDecibels (float x, float floor) noexcept
{
    return x > floor ? 20.0f * std::log10 (x) : -100.0f;
}

// Follow progress of a knob sweep: 0 at a slice's (or cycle's) first sample, never reaching 1.
float getFollowProgress (int follow, const SlicePosition& pos) noexcept;

// A knob's value moved toward its Range twin by the progress; inside the dead band the knob
// stays exactly at its value.
inline float getModulatedValue (float value, float rangeValue, float progress, float deadBand = 0.001f) noexcept
{
    if (std::abs (rangeValue - value) < deadBand)
        return value;
    return value + (rangeValue - value) * progress;
}

// A decibel-to-gain conversion that only recomputes when the decibel value changes: knobs
// mostly sit still, and the conversion runs for every sample of every channel.
class CachedGain
{
public:
    float operator() (float dB) noexcept
    {
        if (dB != lastDb)
        {
            lastDb = dB;
            lastGain = decibelsToGain (dB);
        }
        return lastGain;
    }

private:
    float lastDb = 0.0f, lastGain = 1.0f;
};

// Mix laws: x is the module's input, xin the gained input, m the mix as a fraction.
float applyMixLaw (MixLaw law, float x, float xin, float wet, float m, float outGain) noexcept;
float applyMixOff (MixLaw law, float x, float xin, float outGain) noexcept;

// The same laws with the law fixed at compile time, for the run loops.
template <MixLaw law>
inline float mixLaw (float x, float xin, float wet, float m, float outGain) noexcept
{
    if constexpr (law == MixLaw::dryCrossfadeClamped || law == MixLaw::gainedDryCrossfade)
        m = juce::jlimit (0.0f, 1.0f, m);
    if constexpr (law == MixLaw::dryCrossfade || law == MixLaw::dryCrossfadeClamped)
        return (1.0f - m) * x + m * outGain * wet;
    else if constexpr (law == MixLaw::wetSideOutput)
        return (1.0f - m) * xin + m * outGain * wet;
    else if constexpr (law == MixLaw::gainedCrossfade)
        return outGain * ((1.0f - m) * xin + m * wet);
    else if constexpr (law == MixLaw::addedWet)
        return outGain * (xin + m * wet);
    else
        return outGain * ((1.0f - m) * x + m * wet);
}

template <MixLaw law>
constexpr bool mixOffKeepsInput() noexcept
{
    return law == MixLaw::dryCrossfade || law == MixLaw::dryCrossfadeClamped || law == MixLaw::gainedDryCrossfade;
}

// One stretch of samples in which no slice or cycle boundary falls: both positions advance by
// one per sample, the lengths stay. Modules process it in place, all channels at once.
struct ModuleRun
{
    float* const* channels = nullptr;
    int numChannels = 0;
    int numSamples = 0;
    int firstChannel = 0;     // channel index of channels[0]
    SlicePosition start;      // positions of sample 0
    int blockOffset = 0;      // index of sample 0 within the host block
    bool isPlaying = true;    // the transport flag the engine was handed

    SlicePosition at (int i) const noexcept
    {
        return { start.stutterPos + i, start.stutterLen, start.refreshPos + i, start.refreshLen };
    }

    // The same run over the channels below maxChannel only (by channel index).
    ModuleRun limitChannels (int maxChannel) const noexcept
    {
        ModuleRun r = *this;
        r.numChannels = juce::jlimit (0, numChannels, maxChannel - firstChannel);
        return r;
    }
};

// Follow progress along a run: the same value getFollowProgress gives for each sample.
class RunProgress
{
public:
    RunProgress (int follow, const SlicePosition& start) noexcept
    {
        if (follow == followStutter && start.stutterLen >= 1)
        {
            first = start.stutterPos;
            length = (float) start.stutterLen;
        }
        else if (follow == followRefresh && start.refreshLen >= 1)
        {
            first = start.refreshPos;
            length = (float) start.refreshLen;
        }
    }

    float at (int i) const noexcept
    {
        return length > 0.0f ? juce::jlimit (0.0f, 1.0f, (float) (first + i) / length) : 0.0f;
    }

    // at (from) .. at (from + count - 1) into out.
    void fill (float* out, int from, int count) const noexcept
    {
        if (! (length > 0.0f))
        {
            std::fill (out, out + count, 0.0f);
            return;
        }
        for (int k = 0; k < count; ++k)
        {
            const float p = (float) (first + from + k) / length;
            out[k] = p < 0.0f ? 0.0f : (1.0f < p ? 1.0f : p);
        }
    }

private:
    int first = 0;
    float length = 0.0f;
};

// A knob and its Range twin as read once for a run. It only moves while the two differ by the
// dead band or more; then its value at progress p is value + (twin - value) p, as
// getModulatedValue gives it.
struct Knob
{
    float value = 0.0f, delta = 0.0f;
    bool sweeps = false;

    float at (float p) const noexcept { return sweeps ? value + delta * p : value; }

    // at (p[k]) for count progress values.
    void fill (float* out, const float* p, int count) const noexcept
    {
        if (! sweeps)
            std::fill (out, out + count, value);
        else
            for (int k = 0; k < count; ++k)
                out[k] = value + delta * p[k];
    }
};

struct UnchangedProgress
{
    float operator() (float p) const noexcept { return p; }
};

// A stretch of a run, at most two channels and maxSamples samples, over which a module's effect
// runs: the mix is on at every sample. The module reads the gained input of each channel and
// writes its wet result; the frame does the gains and the mix law around it. Spans follow each
// other in time; a run of one or two channels comes in spans holding them all, a run of more as
// one sample of one channel per span, in a per-sample chain's order.
struct EffectSpan
{
    static constexpr int maxChannels = 2, maxSamples = 64;

    const float* xin[maxChannels] {};
    float* wet[maxChannels] {};
    int numChannels = 0;
    int firstChannel = 0;            // channel index of xin[0]
    int offset = 0, count = 0;       // the span's first sample within the run, and its length
    const float* progress = nullptr; // the (shaped) Follow progress of each sample; 0 when nothing sweeps

    // A span of one sample of one channel, for a module whose span kernel also serves the
    // sample-by-sample road (channels that share state go that way).
    static EffectSpan ofOneSample (const float& xin, float& wet, int channel, const float& progress) noexcept
    {
        EffectSpan span;
        span.xin[0] = &xin;
        span.wet[0] = &wet;
        span.numChannels = 1;
        span.firstChannel = channel;
        span.count = 1;
        span.progress = &progress;
        return span;
    }

    // A per-sample chain steps state shared by the channels on each frame's call for channel 0,
    // so that call's span steps it; a span without channel 0 finds it already stepped.
    bool stepsSharedState() const noexcept { return firstChannel == 0; }

    // The entries of a per-channel array that belong to the span's channels, row by row (a lone
    // channel fills both rows). channelIndex maps a channel to its entry; by default channels
    // past the array's end share its last entry.
    template <typename State, size_t n, typename ChannelIndex>
    std::array<State*, maxChannels> rows (std::array<State, n>& perChannel, ChannelIndex&& channelIndex) const noexcept
    {
        return { &perChannel[(size_t) channelIndex (firstChannel)], &perChannel[(size_t) channelIndex (firstChannel + numChannels - 1)] };
    }
    template <typename State, size_t n>
    std::array<State*, maxChannels> rows (std::array<State, n>& perChannel) const noexcept
    {
        return rows (perChannel, [] (int channel) { return std::min (channel, (int) n - 1); });
    }

    // The path for a stretch whose own knobs sweep: sample by sample, the channels in turn, as a
    // per-sample chain goes. perSample (x, channel, p) gives the wet sample.
    template <typename PerSample>
    void eachSample (PerSample&& perSample) const
    {
        for (int k = 0; k < count; ++k)
            for (int c = 0; c < numChannels; ++c)
                wet[c][k] = perSample (xin[c][k], firstChannel + c, progress[k]);
    }
};

// What every module carries: its Follow mode and the stored knob values that the engine's
// setters write from any thread, each a single atomic read whole on the audio thread.
class ModuleFrame
{
public:
    // deadBand: how far a Range twin must lie from its value before the knob sweeps.
    explicit ModuleFrame (EffectModuleId id, float deadBand = 0.001f);

    EffectModuleId getId() const noexcept { return id; }

    void setFollowMode (int mode) noexcept;
    int getFollowMode() const noexcept { return follow.load (std::memory_order_relaxed); }

    void store (int slot, float value) noexcept { stored[(size_t) slot].store (value, std::memory_order_relaxed); }
    float load (int slot) const noexcept { return stored[(size_t) slot].load (std::memory_order_relaxed); }

    float progress (const SlicePosition& pos) const noexcept { return getFollowProgress (getFollowMode(), pos); }

    // The knob whose base value sits in slot (its twin in slot + 1), read once.
    Knob knob (int slot) const noexcept { return knob (slot, knobDeadBand); }
    Knob knob (int slot, float deadBand) const noexcept
    {
        Knob k;
        k.value = load (slot);
        const float range = load (slot + 1);
        k.sweeps = ! (std::abs (range - k.value) < deadBand);
        k.delta = range - k.value;
        return k;
    }

    int mixSlot() const noexcept { return mixSlotIndex; }
    int inputSlot() const noexcept { return inputSlotIndex; }
    int outputSlot() const noexcept { return outputSlotIndex; }

    // Asks the audio thread to reset this module before its next run.
    void requestReset() noexcept { resetPending.store (true, std::memory_order_release); }

    // The reset that follows switching the module on: the values stored now, before the edit
    // that switched it on lands, are where its smoothers start, so it glides in without a step.
    void requestSwitchOnReset() noexcept
    {
        for (size_t s = 0; s < stored.size(); ++s)
            beforeSwitchOn[s].store (stored[s].load (std::memory_order_relaxed), std::memory_order_relaxed);
        glideRequested.store (true, std::memory_order_relaxed);
        requestReset();
    }

    // Audio thread: true when a reset is due. The module resets, then finishReset() is called.
    bool takeResetRequest() noexcept
    {
        if (! (resetPending.load (std::memory_order_relaxed) && resetPending.exchange (false, std::memory_order_acquire)))
            return false;
        glideFromBefore = glideRequested.exchange (false, std::memory_order_relaxed);
        return true;
    }
    void finishReset() noexcept { glideFromBefore = false; }
    // Drops a pending request: the module is about to be reset with its current values anyway.
    void discardResetRequest() noexcept
    {
        takeResetRequest();
        finishReset();
    }

    // Where a smoother starts at a reset: the value from before the switch-on edit while a
    // switch-on reset runs, the stored value otherwise.
    float resetValue (int slot) const noexcept
    {
        return glideFromBefore ? beforeSwitchOn[(size_t) slot].load (std::memory_order_relaxed) : load (slot);
    }

    // The per-sample skeleton. Inactive leaves the run as it is; Mix, Input and Output are read
    // once and their gains computed once unless they sweep; mix off skips the effect; otherwise
    // kernel (xin, channel, i, p) gives the wet sample of channel at sample i that the mix law
    // combines. Samples go in order, and within a sample the channels, as a per-sample chain
    // goes. p is the (shaped) Follow progress of sample i when a knob sweeps (ownKnobsSweep
    // covers the module's own knobs), 0 otherwise. A function of its own, with all it calls
    // inlined into it, the kernel included: inlined into the long chain instead, it left the
    // cheapest kernels (the bitcrusher's) calls made for every sample, an eighth slower.
    template <MixLaw law, typename Kernel, typename Shape = UnchangedProgress>
    [[gnu::noinline, gnu::flatten]] void processRun (const ModuleRun& run, bool ownKnobsSweep, Kernel&& kernel, Shape&& shape = {})
    {
        RunLevels levels;
        if (! readRunLevels (run, ownKnobsSweep, levels))
            return;
        if (! levels.sweeps)
        {
            if (levels.mixOff())
            {
                applyMixOffToRun<law> (run, levels.inGain, levels.outGain);
                return;
            }
            const float m = levels.mix.value / 100.0f;
            for (int i = 0; i < run.numSamples; ++i)
                for (int c = 0; c < run.numChannels; ++c)
                {
                    float& x = run.channels[c][i];
                    const float xin = x * levels.inGain;
                    x = mixLaw<law> (x, xin, kernel (xin, run.firstChannel + c, i, 0.0f), m, levels.outGain);
                }
            return;
        }

        // Progress and mix as the span skeleton fills them; the gains at each sample as it comes.
        const RunProgress progress (levels.mode, run.start);
        ChunkLevels chunk;
        for (int first = 0; first < run.numSamples; first += ChunkLevels::size)
        {
            const int count = std::min (ChunkLevels::size, run.numSamples - first);
            fillChunkProgressAndMix (chunk, levels, progress, first, count, shape);
            for (int k = 0; k < count; ++k)
            {
                const int i = first + k;
                const float p = chunk.progress[k];
                const float inGain = inGainAt (levels, p), outGain = outGainAt (levels, p);
                if (! chunk.mixOn (k))
                {
                    if constexpr (! mixOffKeepsInput<law>())
                        for (int c = 0; c < run.numChannels; ++c)
                            run.channels[c][i] = outGain * (run.channels[c][i] * inGain);
                    continue;
                }
                const float mf = chunk.mix[k] / 100.0f;
                for (int c = 0; c < run.numChannels; ++c)
                {
                    float& x = run.channels[c][i];
                    const float xin = x * inGain;
                    x = mixLaw<law> (x, xin, kernel (xin, run.firstChannel + c, i, p), mf, outGain);
                }
            }
        }
    }

    // The span skeleton: the same steps as processRun, but kernel (span) fills span.wet from
    // span.xin over a stretch of samples (see EffectSpan). Samples whose mix is off never reach
    // it, so its state advances exactly as processRun's kernel would; it must give what
    // processRun's kernel would, sample by sample.
    template <MixLaw law, typename Kernel, typename Shape = UnchangedProgress>
    void processRunInSpans (const ModuleRun& run, bool ownKnobsSweep, Kernel&& kernel, Shape&& shape = {})
    {
        RunLevels levels;
        if (! readRunLevels (run, ownKnobsSweep, levels))
            return;
        if (! levels.sweeps && levels.mixOff())
        {
            applyMixOffToRun<law> (run, levels.inGain, levels.outGain);
            return;
        }

        const RunProgress progress (levels.mode, run.start);
        ChunkLevels chunk;
        SpanBuffers buffers;
        for (int first = 0; first < run.numSamples; first += ChunkLevels::size)
        {
            const int count = std::min (ChunkLevels::size, run.numSamples - first);
            fillChunkLevels (chunk, levels, progress, first, count, shape);
            for (int from = 0; from < count;)
            {
                const int to = endOfMixStretch (chunk, from, count, levels.mix.sweeps);
                if (chunk.mixOn (from))
                    runSpans<law> (run, chunk, buffers, first, from, to, kernel);
                else
                    applyMixOff<law> (run, chunk, first, from, to);
                from = to;
            }
        }
    }

    float sampleRate = 44100.0f;

    // Audio-thread caches of the Input and Output gains.
    CachedGain inputGain, outputGain;

    // The skeleton for a whole block at one position (the per-block modules): the knobs hold
    // one value for the block, taken at pos; channel by channel, as the block comes.
    template <MixLaw law, typename Kernel>
    void processBlockAt (juce::AudioBuffer<float>& buffer, const SlicePosition& pos, Kernel&& kernel)
    {
        const int mode = getFollowMode();
        if (mode == followInactive)
            return;
        const float p = getFollowProgress (mode, pos);
        const float inGain = inputGain (knob (inputSlotIndex).at (p));
        const float m = knob (mixSlotIndex).at (p);
        const float outGain = outputGain (knob (outputSlotIndex).at (p));
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        {
            float* data = buffer.getWritePointer (ch);
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                const float xin = data[i] * inGain;
                if (std::abs (m) < 0.001f)
                {
                    if constexpr (! mixOffKeepsInput<law>())
                        data[i] = outGain * xin;
                }
                else
                {
                    data[i] = mixLaw<law> (data[i], xin, kernel (xin, ch, i, p), m / 100.0f, outGain);
                }
            }
        }
    }

private:
    // Mix, Input and Output as read once for a run, and the gains at their values.
    struct RunLevels
    {
        int mode = followInactive; // the Follow mode, read once
        Knob in, mix, out;
        bool sweeps = false; // any of them, or the module's own knobs
        float inGain = 1.0f, outGain = 1.0f;

        bool mixOff() const noexcept { return std::abs (mix.value) < 0.001f; }
    };

    // The progress, mix and gains of each sample of a chunk of a run.
    struct ChunkLevels
    {
        static constexpr int size = EffectSpan::maxSamples;
        float progress[size], mix[size], inGain[size], outGain[size];

        bool mixOn (int k) const noexcept { return ! (std::abs (mix[k]) < 0.001f); }
    };

    // The gained input and the wet result of a span, each row indexed as the chunk is.
    struct SpanBuffers
    {
        float xin[EffectSpan::maxChannels][ChunkLevels::size], wet[EffectSpan::maxChannels][ChunkLevels::size];
    };

    // False when the run has nothing to do: Inactive, or empty.
    bool readRunLevels (const ModuleRun& run, bool ownKnobsSweep, RunLevels& levels) noexcept
    {
        levels.mode = getFollowMode();
        if (levels.mode == followInactive || run.numSamples <= 0 || run.numChannels <= 0)
            return false;
        levels.in = knob (inputSlotIndex);
        levels.mix = knob (mixSlotIndex);
        levels.out = knob (outputSlotIndex);
        levels.sweeps = levels.in.sweeps || levels.mix.sweeps || levels.out.sweeps || ownKnobsSweep;
        levels.inGain = inputGain (levels.in.value);
        levels.outGain = outputGain (levels.out.value);
        return true;
    }

    // Progress and mix a chunk at a time, in plain loops the compiler can vectorise.
    template <typename Shape>
    forcedinline void fillChunkProgressAndMix (ChunkLevels& chunk, const RunLevels& levels, const RunProgress& progress, int first,
                                               int count, Shape& shape) noexcept
    {
        if (levels.sweeps)
        {
            progress.fill (chunk.progress, first, count);
            if constexpr (! std::is_same_v<std::decay_t<Shape>, UnchangedProgress>)
                for (int k = 0; k < count; ++k)
                    chunk.progress[k] = shape (chunk.progress[k]);
            levels.mix.fill (chunk.mix, chunk.progress, count);
        }
        else
        {
            std::fill (chunk.progress, chunk.progress + count, 0.0f);
            std::fill (chunk.mix, chunk.mix + count, levels.mix.value);
        }
    }

    // The Input and Output gains at progress p: computed only while their knobs sweep.
    float inGainAt (const RunLevels& levels, float p) noexcept { return levels.in.sweeps ? inputGain (levels.in.at (p)) : levels.inGain; }
    float outGainAt (const RunLevels& levels, float p) noexcept { return levels.out.sweeps ? outputGain (levels.out.at (p)) : levels.outGain; }

    // Progress, mix and gains a chunk at a time. Inlined into each skeleton: one shared copy
    // leaves the skeletons small enough to be inlined into the chain, where the kernels stay calls.
    template <typename Shape>
    forcedinline void fillChunkLevels (ChunkLevels& chunk, const RunLevels& levels, const RunProgress& progress, int first, int count,
                          Shape& shape) noexcept
    {
        fillChunkProgressAndMix (chunk, levels, progress, first, count, shape);
        if (levels.in.sweeps)
            for (int k = 0; k < count; ++k)
                chunk.inGain[k] = inGainAt (levels, chunk.progress[k]);
        else
            std::fill (chunk.inGain, chunk.inGain + count, levels.inGain);
        if (levels.out.sweeps)
            for (int k = 0; k < count; ++k)
                chunk.outGain[k] = outGainAt (levels, chunk.progress[k]);
        else
            std::fill (chunk.outGain, chunk.outGain + count, levels.outGain);
    }

    // Where the stretch from sample from whose mix is all on or all off ends; a mix that holds
    // still makes the whole chunk one.
    static int endOfMixStretch (const ChunkLevels& chunk, int from, int count, bool mixSweeps) noexcept
    {
        const bool on = chunk.mixOn (from);
        int end = mixSweeps ? from + 1 : count;
        while (end < count && chunk.mixOn (end) == on)
            ++end;
        return end;
    }

    // A stretch whose mix is on, to the kernel: the run's channels in one span when they fit,
    // otherwise sample by sample, channel by channel, a span of one each, in processRun's order
    // (past the second, channels share the second's state in most modules, and only taking turns
    // keeps them as a per-sample chain has them).
    template <MixLaw law, typename Kernel>
    static void runSpans (const ModuleRun& run, const ChunkLevels& chunk, SpanBuffers& buffers, int first, int from, int to,
                          Kernel& kernel)
    {
        if (run.numChannels <= EffectSpan::maxChannels)
        {
            runSpan<law> (run, chunk, buffers, first, 0, run.numChannels, from, to, kernel);
            return;
        }
        for (int k = from; k < to; ++k)
            for (int c = 0; c < run.numChannels; ++c)
                runSpan<law> (run, chunk, buffers, first, c, 1, k, k + 1, kernel);
    }

    // One span: numChannels channels from the run's channel group, chunk samples from..to-1. The
    // gained input in, the kernel, the mix law back into the run.
    template <MixLaw law, typename Kernel>
    static void runSpan (const ModuleRun& run, const ChunkLevels& chunk, SpanBuffers& buffers, int first, int group,
                         int numChannels, int from, int to, Kernel& kernel)
    {
        EffectSpan span;
        span.numChannels = numChannels;
        span.firstChannel = run.firstChannel + group;
        span.offset = first + from;
        span.count = to - from;
        span.progress = chunk.progress + from;
        for (int g = 0; g < numChannels; ++g)
        {
            const float* x = run.channels[group + g] + first;
            for (int j = from; j < to; ++j)
                buffers.xin[g][j] = x[j] * chunk.inGain[j];
            span.xin[g] = buffers.xin[g] + from;
            span.wet[g] = buffers.wet[g] + from;
        }
        kernel (span);
        for (int g = 0; g < numChannels; ++g)
        {
            float* x = run.channels[group + g] + first;
            for (int j = from; j < to; ++j)
                x[j] = mixLaw<law> (x[j], buffers.xin[g][j], buffers.wet[g][j], chunk.mix[j] / 100.0f, chunk.outGain[j]);
        }
    }

    // Chunk samples from..to-1 with the mix off: the gains alone, or the input as it was.
    template <MixLaw law>
    static void applyMixOff (const ModuleRun& run, const ChunkLevels& chunk, int first, int from, int to) noexcept
    {
        if constexpr (! mixOffKeepsInput<law>())
            for (int c = 0; c < run.numChannels; ++c)
                for (int j = from; j < to; ++j)
                    run.channels[c][first + j] = chunk.outGain[j] * (run.channels[c][first + j] * chunk.inGain[j]);
    }

    template <MixLaw law>
    static void applyMixOffToRun (const ModuleRun& run, float inGain, float outGain) noexcept
    {
        if constexpr (! mixOffKeepsInput<law>())
            for (int c = 0; c < run.numChannels; ++c)
                for (int i = 0; i < run.numSamples; ++i)
                    run.channels[c][i] = outGain * (run.channels[c][i] * inGain);
    }

    EffectModuleId id;
    float knobDeadBand = 0.001f;
    int mixSlotIndex = 0, inputSlotIndex = 0, outputSlotIndex = 0;
    std::atomic<int> follow { followStutter };
    std::array<std::atomic<float>, numModuleSlots> stored {};
    std::atomic<bool> resetPending { false };
    std::array<std::atomic<float>, numModuleSlots> beforeSwitchOn {};
    std::atomic<bool> glideRequested { false };
    bool glideFromBefore = false;
};

// A module that works on whole blocks after the chain (the limiter) offers processBlock
// (buffer, positions after the block) in place of process (run).
template <typename Module, typename = void>
struct RunsPerBlock : std::false_type {};
template <typename Module>
struct RunsPerBlock<Module, std::void_t<decltype (std::declval<Module&>().processBlock (std::declval<juce::AudioBuffer<float>&>(),
                                                                                        std::declval<const SlicePosition&>()))>>
    : std::true_type {};

// One sample of one channel through a module, as a run of one: for tests and tools that drive a
// module sample by sample. A per-block module gets a one-sample block.
template <typename Module>
float processOneSample (Module& module, float x, int channel, const SlicePosition& pos, bool isPlaying = true, int frameIndex = 0)
{
    float sample = x;
    float* channels[1] = { &sample };
    if constexpr (RunsPerBlock<Module>::value)
    {
        juce::AudioBuffer<float> block (channels, 1, 1);
        module.processBlock (block, pos);
    }
    else
    {
        ModuleRun run;
        run.channels = channels;
        run.numChannels = 1;
        run.numSamples = 1;
        run.firstChannel = channel;
        run.start = pos;
        run.blockOffset = frameIndex;
        run.isPlaying = isPlaying;
        module.process (run);
    }
    return sample;
}
