/*
 * High-passes each prepared channel, drives the high band into tanh at half scale and hands it to
 * the frame as wet added to the input. reset redesigns every filter at the current frequency knob.
 * Each span collects its new frequencies into one shared design table, then runs the filters on
 * either a fixed or a per-sample design. designedFreq holds the frequency each filter was last
 * designed for, and that decides where the next span redesigns.
 */
#include "ExciterModule.h"
#include <cstring>
#include "DesignLimits.h"
#include "FastTanh.h"
#include "PrewarpedDesigns.h"

namespace
{
constexpr int freqSlot = slotOf (ParamIndex::exciterFreq);
constexpr float designQ = 0.7f;
// 2 x 10^0.8: the high band is driven hard, and the added wet never exceeds 0.5.
const float drive = 2.0f * std::pow (10.0f, 0.8f);
}

void ExciterModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    // One filter and one designed frequency per prepared channel; -1 marks a filter not yet
    // designed.
    numChannels = (int) spec.numChannels;
    highPass.resize ((size_t) numChannels);
    designedFreq.assign ((size_t) numChannels, -1.0f);
    for (auto& stage : highPass)
        stage[0].prepare();
    reset();
}

void ExciterModule::reset()
{
    // Called before prepare, there is no rate or channel to design for, so nothing is done.
    if (! (frame.sampleRate > 0.0f) || numChannels < 1)
        return;

    for (int c = 0; c < numChannels; ++c)
    {
        highPass[(size_t) c][0].reset();
        designedFreq[(size_t) c] = -1.0f;
        updateFilter (c, frame.load (freqSlot));
    }
}

// JUCE's high-pass at Q 0.7 for the frequency clamped to 1 to 20 kHz and below the design ceiling.
float ExciterModule::prewarpOf (float freq) const noexcept
{
    return PrewarpedDesigns::prewarp (belowDesignCeiling (juce::jlimit (1000.0f, 20000.0f, freq), frame.sampleRate), frame.sampleRate);
}

BiquadStage::SecondOrder ExciterModule::designFromPrewarp (float t) noexcept
{
    return PrewarpedDesigns::highPass (t, designQ);
}

void ExciterModule::updateFilter (int channel, float freq) noexcept
{
    if (channel < 0 || channel >= numChannels)
        return;

    highPass[(size_t) channel][0].setNormalised (BiquadStage::normalise (designFromPrewarp (prewarpOf (freq))), 2);
    designedFreq[(size_t) channel] = freq;
}

void ExciterModule::processSpan (const EffectSpan& span, const Knob& freq) noexcept
{
    const int count = span.count;
    float f[EffectSpan::maxSamples];
    freq.fill (f, span.progress, count);

    // Design c is channel c's own as the span starts; a channel whose frequency moves at sample k
    // takes the design made for sample k, one for every channel that moves there.
    BiquadStage::DesignTable<1, maxDesigns> designs;
    float designFreqs[maxDesigns];
    int madeAt[EffectSpan::maxSamples];
    int which[EffectSpan::maxChannels][EffectSpan::maxSamples];
    // madeAt[k] is the design slot built for sample k's frequency, shared by every channel that
    // moves there; it stays -1 until one does.
    std::fill (madeAt, madeAt + count, -1);
    // Slots below maxChannels hold each channel's starting design, so new designs begin after
    // them.
    int numDesigns = EffectSpan::maxChannels;
    HighPass* const rows[EffectSpan::maxChannels] = { &highPass[(size_t) span.firstChannel],
                                                      &highPass[(size_t) (span.firstChannel + span.numChannels - 1)] };
    for (int c = 0; c < span.numChannels; ++c)
    {
        float& last = designedFreq[(size_t) (span.firstChannel + c)];
        designs.set (0, c, (*rows[c])[0].getCoefficients());
        int current = c;
        for (int k = 0; k < count; ++k)
        {
            // Example: channel 0 designed for 1000 Hz with f = 1000, 1200, 1200 gives madeAt[1] =
            // 2 and which = 0, 2, 2; a channel already at 1200 keeps its own slot throughout.
            if (f[k] != last)
            {
                if (madeAt[k] < 0)
                {
                    madeAt[k] = numDesigns;
                    designFreqs[numDesigns++] = f[k];
                }
                current = madeAt[k];
                // last refers to designedFreq, so the channel ends the span recorded at its final
                // frequency.
                last = f[k];
            }
            which[c][k] = current;
        }
    }

    float t[maxDesigns];
    // Only the new slots need a prewarp; the starting ones are copied from the filters.
    for (int d = EffectSpan::maxChannels; d < numDesigns; ++d)
        t[d] = prewarpOf (designFreqs[d]);
    designs.design (0, EffectSpan::maxChannels, numDesigns, [&t] (int d) { return designFromPrewarp (t[d]); });

    float* high[EffectSpan::maxChannels] = { span.wet[0], span.wet[1] };
    // Both channels on one design throughout (equal bit for bit): the two recurrences in one register.
    const bool oneDesign = numDesigns == EffectSpan::maxChannels
                           && (span.numChannels == 1
                               || std::memcmp ((*rows[0])[0].getCoefficients().data(), (*rows[1])[0].getCoefficients().data(),
                                               sizeof (BiquadStage::Normalised)) == 0);
    if (oneDesign)
    {
        BiquadStage::processCascadeLanes (rows, span.numChannels, span.xin, high, count);
    }
    else
    {
        // Each channel that moved leaves the span with its filter holding its last sample's
        // design, in step with designedFreq.
        for (int c = 0; c < span.numChannels; ++c)
            if (which[c][count - 1] != c)
                (*rows[c])[0].setNormalised (designs.get (0, which[c][count - 1]), 2);
        const int* whichOf[EffectSpan::maxChannels] = { which[0], which[1] };
        BiquadStage::processSweptCascades (rows, span.numChannels, span.xin, high, count, designs, whichOf, 1);
    }

    // With drive about 12.6, a high-band sample of 0.1 becomes 0.5 * tanh (1.26), about 0.43.
    for (int c = 0; c < span.numChannels; ++c)
        for (int k = 0; k < count; ++k)
            span.wet[c][k] = 0.5f * fastTanh (drive * span.wet[c][k]);
}

void ExciterModule::process (const ModuleRun& run) noexcept
{
    const Knob freq = frame.knob (freqSlot);
    // Spans are limited to the prepared channels, and they are swept only when the frequency knob
    // sweeps.
    frame.processRunInSpans<MixLaw::addedWet> (run.limitChannels (numChannels), freq.sweeps,
        [&] (const EffectSpan& span) noexcept { processSpan (span, freq); });
}
