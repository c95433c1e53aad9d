/*
 * Keeps a 4096-sample ring, a feedback sample and a DC blocker's state for each channel, with one
 * sine LFO per channel. Each span fills depth, feedback and, when swept, rate per sample, and
 * turns the LFO's sines into per-sample delays and tap positions. It then runs the write, read,
 * DC-block and feed-back recursion sample by sample. The DC-blocked output is the wet, added to
 * the input by the frame.
 */
#include "FlangerModule.h"
#include "RingRead.h"

namespace
{
constexpr int depthSlot = slotOf (ParamIndex::flangerDepth);
constexpr int rateSlot = slotOf (ParamIndex::flangerRate);
constexpr int feedbackSlot = slotOf (ParamIndex::flangerFeedback);
}

void FlangerModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    numChannels = juce::jmin ((int) spec.numChannels, 2);
    // The rings are allocated here; process does nothing until they exist.
    for (auto& ch : channels)
        ch.samples.assign (ringSize, 0.0f);
    for (auto& lfo : lfos)
    {
        lfo.sampleRate = frame.sampleRate;
        lfo.increment = 0.0f;
        lfo.setRate (frame.load (rateSlot));
    }
    reset();
}

void FlangerModule::reset()
{
    for (auto& ch : channels)
    {
        std::fill (ch.samples.begin(), ch.samples.end(), 0.0f);
        ch.writeIndex = 0;
        ch.feedbackSample = 0.0f;
        ch.dcIn = ch.dcOut = 0.0f;
    }
    lfos[0].reset (0.0f);
    lfos[1].reset (juce::MathConstants<float>::pi);
}

void FlangerModule::processSpan (const EffectSpan& span, const RunSettings& settings) noexcept
{
    // ringSize is a power of two, so masking wraps an index into the ring.
    constexpr int mask = ringSize - 1;
    constexpr int maxCount = EffectSpan::maxSamples;
    const int n = span.count;

    float depths[maxCount], rates[maxCount], feedbacks[maxCount];
    settings.depth.fill (depths, span.progress, n);
    settings.feedback.fill (feedbacks, span.progress, n);
    if (settings.rate.sweeps)
        settings.rate.fill (rates, span.progress, n);

    float sines[maxCount], delays[maxCount];
    RingTaps<maxCount> taps;
    for (int row = 0; row < span.numChannels; ++row)
    {
        const int c = juce::jlimit (0, 1, span.firstChannel + row);
        auto& ch = channels[(size_t) c];
        auto& lfo = lfos[(size_t) c];
        if (settings.rate.sweeps)
        {
            // With a swept rate, each sample's rate goes in and its sine comes out in place.
            std::copy (rates, rates + n, sines);
            lfo.nextSines (sines, sines, n);
        }
        else
        {
            lfo.setRate (settings.rate.value);
            lfo.nextSines (sines, n);
        }

        // The delay of every sample, and where it reads: behind the write index it has advanced
        // to, start + k + 1. Milliseconds and samples in loops of their own: fused, the compiler
        // works the conversion out per clamp branch and the loop no longer vectorises.
        for (int k = 0; k < n; ++k)
            delays[k] = juce::jlimit (0.1f, 10.0f, 5.05f + 4.95f * (depths[k] / 100.0f) * sines[k]);
        // Example: depth 100 and sine 1 give 10 ms, 480 samples at 48 kHz; sine -1 gives 0.1 ms,
        // 4.8 samples.
        for (int k = 0; k < n; ++k)
            delays[k] = juce::jlimit (1.0f, (float) (ringSize - 1), delays[k] / 1000.0f * frame.sampleRate);
        const int start = ch.writeIndex;
        taps.fill (0, n, delays, ringSize, (start + 1) & mask);

        // The feedback recursion: each stored sample carries the previous output, which the
        // shortest delays read back within a few samples.
        float* ring = ch.samples.data();
        const float* xin = span.xin[row];
        float* wet = span.wet[row];
        float feedbackSample = ch.feedbackSample, dcIn = ch.dcIn, dcOut = ch.dcOut;
        for (int k = 0; k < n; ++k)
        {
            ring[(start + k) & mask] = xin[k] + feedbacks[k] * feedbackSample;
            const float delayed = taps.read (ring, k);
            // A one-pole DC blocker, y = x - previous x + 0.995 previous y; feeding back its
            // output keeps DC from building up round the loop.
            const float y = delayed - dcIn + 0.995f * dcOut;
            dcIn = delayed;
            dcOut = y;
            feedbackSample = y;
            wet[k] = y;
        }
        ch.feedbackSample = feedbackSample;
        ch.dcIn = dcIn;
        ch.dcOut = dcOut;
        // The next span writes where this one stopped, wrapped by the mask.
        ch.writeIndex = (start + n) & mask;
    }
}

void FlangerModule::process (const ModuleRun& run) noexcept
{
    // Before prepare there is no ring to write.
    if (channels[0].samples.empty())
        return;

    const RunSettings settings { frame.knob (depthSlot), frame.knob (rateSlot), frame.knob (feedbackSlot) };
    // Spans sweep when any of the three knobs does.
    frame.processRunInSpans<MixLaw::addedWet> (run, settings.depth.sweeps || settings.rate.sweeps || settings.feedback.sweeps,
        [this, &settings] (const EffectSpan& span) noexcept { processSpan (span, settings); });
}
