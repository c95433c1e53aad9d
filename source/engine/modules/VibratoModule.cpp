#include "VibratoModule.h"
#include "RingRead.h"

namespace
{
constexpr int rateSlot = slotOf (ParamIndex::vibratoRate);
constexpr int depthSlot = slotOf (ParamIndex::vibratoDepth);
}

void VibratoModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    bufferSize = (int) spec.maximumBlockSize + (int) spec.sampleRate;
    if (buffer.getNumChannels() != 2 || buffer.getNumSamples() != bufferSize)
        buffer.setSize (2, bufferSize);
    lfo.sampleRate = frame.sampleRate;
    lfo.increment = 0.0f;
    reset();
}

void VibratoModule::reset()
{
    buffer.clear();
    writeIndex = 0;
    lfo.reset (0.0f);
}

void VibratoModule::processSpan (const EffectSpan& span, const Knob& rate, const Knob& depth) noexcept
{
    constexpr int maxCount = EffectSpan::maxSamples;
    const int n = span.count;
    float rates[maxCount], depths[maxCount];
    rate.fill (rates, span.progress, n);
    depth.fill (depths, span.progress, n);

    // The taps of a piece step along the ring without wrapping more than once.
    const int piece = bufferSize > maxCount + 1 ? n : 1;
    for (int from = 0; from < n; from += piece)
        processPiece (span, from, std::min (piece, n - from), rates, depths);
}

void VibratoModule::processPiece (const EffectSpan& span, int from, int count, const float* rates, const float* depths) noexcept
{
    constexpr int maxCount = EffectSpan::maxSamples;

    // Channel 0 steps the LFO and the write position on each frame; a later channel of the same
    // frame reads at the phase and writes at the position it has stepped to, one sample on.
    // Without channel 0 nothing steps.
    const bool steps = span.stepsSharedState();
    float sines[maxCount + 1];
    if (steps)
    {
        std::copy (rates + from, rates + from + count, sines);
        lfo.nextSines (sines, sines, count);
        sines[count] = lfo.sine();
    }
    else
    {
        lfo.setRate (rates[from + count - 1]);
        std::fill (sines, sines + count + 1, lfo.sine());
    }

    const int start = writeIndex;
    float delays[maxCount];
    RingTaps<maxCount> taps;
    for (int row = 0; row < span.numChannels; ++row)
    {
        const int channel = span.firstChannel + row;
        const int offset = steps && channel != 0 ? 1 : 0;
        for (int k = 0; k < count; ++k)
            delays[k] = juce::jlimit (0.0f, (float) (bufferSize - 2),
                                      (sines[offset + k] + 1.0f) * 0.5f * (depths[from + k] * 0.01f * 50.0f) / 1000.0f * frame.sampleRate);

        // Sample k writes at, and reads behind, start + k (+ 1 for a later channel).
        int w = start + offset < bufferSize ? start + offset : 0;
        if (steps)
            taps.fill (0, count, delays, bufferSize, w);
        else
            for (int k = 0; k < count; ++k)
                taps.fill (k, 1, delays, bufferSize, w);

        // Stored and read sample by sample: a delay of 0 reads the sample just stored.
        float* ring = buffer.getWritePointer (juce::jlimit (0, 1, channel));
        const float* xin = span.xin[row] + from;
        float* wet = span.wet[row] + from;
        for (int k = 0; k < count; ++k)
        {
            ring[w] = xin[k];
            wet[k] = taps.read (ring, k);
            if (steps)
                w = w + 1 < bufferSize ? w + 1 : 0;
        }
    }
    if (steps)
        writeIndex = (int) (((long long) start + count) % bufferSize);
}

void VibratoModule::process (const ModuleRun& run) noexcept
{
    if (bufferSize < 2)
        return;

    const Knob rate = frame.knob (rateSlot), depth = frame.knob (depthSlot);
    frame.processRunInSpans<MixLaw::wetSideOutput> (run, rate.sweeps || depth.sweeps,
        [this, &rate, &depth] (const EffectSpan& span) noexcept { processSpan (span, rate, depth); });
}
