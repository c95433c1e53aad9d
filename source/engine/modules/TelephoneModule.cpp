#include "TelephoneModule.h"
#include "DesignLimits.h"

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
    designedFraction = -1.0f;
    updateFilters (frame.load (peakSlot));
}

void TelephoneModule::design (const float* fractions, int count, Designs* out) const noexcept
{
    // Filter by filter, so that the library calls of different fractions overlap rather than
    // each design waiting on the one before.
    using Design = juce::dsp::IIR::ArrayCoefficients<float>;
    const double rate = frame.sampleRate;
    std::array<float, 6> highPass[EffectSpan::maxSamples], bell[EffectSpan::maxSamples], lowPass[EffectSpan::maxSamples];
    for (int first = 0; first < count; first += EffectSpan::maxSamples)
    {
        const int n = std::min (EffectSpan::maxSamples, count - first);
        const float* t = fractions + first;
        for (int i = 0; i < n; ++i)
            highPass[i] = Design::makeHighPass (rate, belowDesignCeiling (570.0f + 1140.0f * t[i], rate), 1.1f + 2.2f * t[i]);
        for (int i = 0; i < n; ++i)
            bell[i] = Design::makePeakFilter (rate, belowDesignCeiling (1200.0f, rate), 1.8f + 3.6f * t[i],
                                              decibelsToGain (-0.75f - 1.5f * t[i]));
        for (int i = 0; i < n; ++i)
            lowPass[i] = Design::makeLowPass (rate, belowDesignCeiling (4400.0f - 2200.0f * t[i], rate), 1.1f + 2.2f * t[i]);
        for (int i = 0; i < n; ++i)
            out[first + i] = { BiquadStage::normalise (highPass[i]), BiquadStage::normalise (bell[i]), BiquadStage::normalise (lowPass[i]) };
    }
}

void TelephoneModule::setDesigns (const Designs& designs) noexcept
{
    for (auto& band : bands)
        for (size_t s = 0; s < band.size(); ++s)
            band[s].setNormalised (designs[s], 2);
}

void TelephoneModule::updateFilters (float peak) noexcept
{
    const float t = fractionOf (peak);
    Designs designs;
    design (&t, 1, &designs);
    setDesigns (designs);
    designedFraction = t;
}

void TelephoneModule::processSweptSpan (const EffectSpan& span, const Knob& peak) noexcept
{
    constexpr int maxCount = EffectSpan::maxSamples;
    float values[maxCount];
    peak.fill (values, span.progress, span.count);

    // Entry 0 is the design both bands hold (updateFilters and setDesigns write both alike).
    Designs designs[maxCount + 1];
    for (size_t s = 0; s < designs[0].size(); ++s)
        designs[0][s] = bands[0][s].getCoefficients();
    int which[maxCount];
    float fractions[maxCount];
    int changes = 0;
    for (int k = 0; k < span.count; ++k)
    {
        const float t = fractionOf (values[k]);
        if (t != designedFraction)
        {
            designedFraction = t;
            fractions[changes++] = t;
        }
        which[k] = changes;
    }
    design (fractions, changes, designs + 1);

    for (int g = 0; g < span.numChannels; ++g)
        BiquadStage::processSweptCascade (bands[(size_t) (span.firstChannel + g)], span.xin[g], span.wet[g], span.count, designs, which, 1);
    if (changes > 0)
        setDesigns (designs[changes]);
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
