#include "TelephoneModule.h"
#include "DesignLimits.h"
#include "PrewarpedDesigns.h"

namespace
{
constexpr int peakSlot = slotOf (ParamIndex::telephonePeak);
}

void TelephoneModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    for (auto& band : bands)
        for (auto& stage : band)
            stage.prepare();
    reset();
}

void TelephoneModule::reset()
{
    for (auto& band : bands)
        for (auto& stage : band)
            stage.reset();
    // The bell's centre never moves: only its Q and gain follow Peak.
    bell = PeakFilterDesign (frame.sampleRate, belowDesignCeiling (1200.0f, frame.sampleRate));
    designedFraction = -1.0f;
    updateFilters (frame.load (peakSlot));
}

void TelephoneModule::design (const float* fractions, int from, int to, DesignTable& out) const noexcept
{
    // The library calls (the band edges' tangents, the bell's gain and its root) one design at a
    // time, so that those of different fractions overlap; the rest filter by filter over all the
    // designs, in loops that vectorise.
    const float rate = frame.sampleRate;
    float highEdge[maxDesigns], lowEdge[maxDesigns], bellAmplitude[maxDesigns];
    for (int d = from; d < to; ++d)
        highEdge[d] = PrewarpedDesigns::prewarp (belowDesignCeiling (570.0f + 1140.0f * fractions[d], rate), rate);
    for (int d = from; d < to; ++d)
        lowEdge[d] = PrewarpedDesigns::prewarp (belowDesignCeiling (4400.0f - 2200.0f * fractions[d], rate), rate);
    for (int d = from; d < to; ++d)
        bellAmplitude[d] = PeakFilterDesign::amplitude (decibelsToGain (-0.75f - 1.5f * fractions[d]));

    out.design (0, from, to, [&] (int d) { return PrewarpedDesigns::highPass (highEdge[d], 1.1f + 2.2f * fractions[d]); });
    out.design (1, from, to, [&] (int d) { return bell.withAmplitude (1.8f + 3.6f * fractions[d], bellAmplitude[d]); });
    out.design (2, from, to, [&] (int d) { return PrewarpedDesigns::lowPass (lowEdge[d], 1.1f + 2.2f * fractions[d]); });
}

void TelephoneModule::setDesigns (const DesignTable& designs, int d) noexcept
{
    for (auto& band : bands)
        for (size_t s = 0; s < band.size(); ++s)
            band[s].setNormalised (designs.get (s, d), 2);
}

void TelephoneModule::updateFilters (float peak) noexcept
{
    const float t = fractionOf (peak);
    DesignTable designs;
    design (&t, 0, 1, designs);
    setDesigns (designs, 0);
    designedFraction = t;
}

void TelephoneModule::processSweptSpan (const EffectSpan& span, const Knob& peak) noexcept
{
    float values[EffectSpan::maxSamples];
    peak.fill (values, span.progress, span.count);

    // Entry 0 is the design both bands hold (updateFilters and setDesigns write both alike);
    // entry n is the span's n-th new fraction.
    DesignTable designs;
    for (size_t s = 0; s < bands[0].size(); ++s)
        designs.set (s, 0, bands[0][s].getCoefficients());
    float fractions[maxDesigns];
    int which[EffectSpan::maxSamples];
    int latest = 0;
    for (int k = 0; k < span.count; ++k)
    {
        const float t = fractionOf (values[k]);
        if (t != designedFraction)
        {
            designedFraction = t;
            fractions[++latest] = t;
        }
        which[k] = latest;
    }
    design (fractions, 1, latest + 1, designs);

    // Both channels follow the same designs, each through its own band, in one loop.
    const auto rows = span.rows (bands);
    const int* whichOf[EffectSpan::maxChannels] = { which, which };
    BiquadStage::processSweptCascades (rows.data(), span.numChannels, span.xin, span.wet, span.count, designs, whichOf, 1);
    if (latest > 0)
        setDesigns (designs, latest);
}

void TelephoneModule::process (const ModuleRun& run) noexcept
{
    const Knob peak = frame.knob (peakSlot);
    frame.processRunInSpans<MixLaw::wetSideOutput> (run.limitChannels (2), peak.sweeps, [&] (const EffectSpan& span) noexcept
    {
        if (peak.sweeps)
        {
            processSweptSpan (span, peak);
            return;
        }
        // The same design for the same Peak: redesign only when it moved.
        if (fractionOf (peak.value) != designedFraction)
            updateFilters (peak.value);
        Band* cascades[EffectSpan::maxChannels];
        for (int g = 0; g < span.numChannels; ++g)
            cascades[g] = &bands[(size_t) (span.firstChannel + g)];
        BiquadStage::processCascadeLanes (cascades, span.numChannels, span.xin, span.wet, span.count);
    });
}
