#include "DistortionModule.h"
#include <limits>
#include "ClampSelect.h"
#include "DesignLimits.h"
#include "SweptDesigns.h"

namespace
{
using Design = juce::dsp::IIR::ArrayCoefficients<float>;
constexpr int driveSlot = slotOf (ParamIndex::distortionDrive);
constexpr int toneSlot = slotOf (ParamIndex::distortionTone);

// The shaper's stages, each written with selects in place of branches so that a loop over a
// stretch vectorises; the knee's exponential alone is left to the library, taken only where
// the knee bends.

// Every further threshold's worth of excess restarts the fold, alternating in sign. While the
// count of whole thresholds fits an integer it is truncated and its parity read there; beyond
// that every float is a whole even number, and an infinite excess counts as odd (its remainder
// by 2 is not a number), as the float remainder has it.
forcedinline float foldStage (float y, float d) noexcept
{
    const float threshold = 0.8f - 0.3f * d;
    const float magnitude = std::abs (y);
    const float excess = magnitude - threshold;
    const float ratio = excess / threshold;
    const bool fits = ratio < 2147483648.0f;
    const int whole = (int) (fits ? ratio : 0.0f);
    const float folds = fits ? (float) whole : ratio;
    const float parity = fits ? (float) (whole & 1) : (ratio == std::numeric_limits<float>::infinity() ? 1.0f : 0.0f);
    const float rest = clampSelect (0.0f, threshold, excess - folds * threshold);
    const float v = parity != 0.0f ? rest - threshold : threshold - rest;
    const float folded = y > 0.0f ? v : -v;
    return magnitude > threshold ? folded : y;
}

forcedinline float kneeOf (float d) noexcept { return 0.3f + 0.4f * d; }
forcedinline float kneeSteepness (float d) noexcept { return 5.0f + 20.0f * d; }
forcedinline bool bendsAtKnee (float y, float d) noexcept { return std::abs (y) >= kneeOf (d); }

// The argument of the knee's exponential.
forcedinline float kneeExponent (float y, float d) noexcept
{
    const float e = std::abs (y) - kneeOf (d);
    return -kneeSteepness (d) * e;
}

// The stages after the fold, with the knee's exponential as worked out for this sample (any
// value where the knee does not bend). A stretch whose every Drive fraction lies below 0.01
// leaves the cubic and odd-harmonic stages out (polynomialsMayAct false): neither acts there.
template <bool polynomialsMayAct>
forcedinline float afterFold (float y, float d, float exponential) noexcept
{
    const float knee = kneeOf (d);
    {
        const float e = std::abs (y) - knee;
        const float k = kneeSteepness (d);
        const float sign = y > 0.0f ? 1.0f : -1.0f;
        const float bent = sign * ((1.0f - d) * (knee + e * (1.0f - exponential) / k) + d * knee);
        y = std::abs (y) >= knee ? bent : y;
    }
    {
        const float y3 = y * y * y;
        const float cubic = clampSelect (-1.5f, 1.5f, (1.0f - 0.3f * d) * y + 0.5f * d * y3 - 0.2f * d * y3 * y * y);
        y = polynomialsMayAct && d >= 0.01f ? cubic : y;
    }
    {
        const float h = 0.5f * d;
        const float y2 = y * y, y3 = y2 * y, y5 = y3 * y2;
        const float odd = y + 0.3f * h * y3 + 0.1f * h * y5 + 0.05f * h * y5 * y2;
        y = polynomialsMayAct && h >= 0.01f ? odd : y;
    }
    // Very small signals fade towards silence.
    const float floorLevel = 0.01f - 0.008f * d;
    const float r = std::abs (y) / floorLevel;
    const float faded = y * r * r * r;
    return std::abs (y) <= floorLevel ? faded : y;
}
} // namespace

void DistortionModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    for (auto& cascade : before)
        cascade[0].prepare();
    for (auto& cascade : after)
        for (auto& stage : cascade)
            stage.prepare();
    designedTone = -1.0f;
    reset();
}

void DistortionModule::reset()
{
    for (auto& cascade : before)
        cascade[0].reset();
    for (auto& cascade : after)
        for (auto& stage : cascade)
            stage.reset();
    updateToneFilters (frame.load (toneSlot));
}

void DistortionModule::designFor (float tone, BeforeDesign& beforeDesign, AfterDesign& afterDesign) const noexcept
{
    const float rate = frame.sampleRate;
    const float t = juce::jlimit (0.0f, 100.0f, tone) / 100.0f;
    const auto hp = Design::makeHighPass (rate, belowDesignCeiling (80.0f + 400.0f * t, rate), 1.2f);
    const auto pk = Design::makePeakFilter (rate, belowDesignCeiling (500.0f + 3000.0f * t, rate), 2.0f,
                                            decibelsToGain ((t - 0.5f) * 12.0f));
    const auto lp = Design::makeLowPass (rate, belowDesignCeiling (12000.0f - 8000.0f * t, rate), 0.5f);
    beforeDesign[0] = BiquadStage::normalise (hp);
    afterDesign[0] = BiquadStage::normalise (pk);
    afterDesign[1] = BiquadStage::normalise (lp);
}

void DistortionModule::updateToneFilters (float tone) noexcept
{
    designedTone = tone;
    if (! (frame.sampleRate > 0.0f))
        return;

    BeforeDesign beforeDesign;
    AfterDesign afterDesign;
    designFor (tone, beforeDesign, afterDesign);
    for (size_t ch = 0; ch < 2; ++ch)
    {
        before[ch][0].setNormalised (beforeDesign[0], 2);
        after[ch][0].setNormalised (afterDesign[0], 2);
        after[ch][1].setNormalised (afterDesign[1], 2);
    }
}

float DistortionModule::fold (float y, float d) noexcept
{
    return foldStage (y, d);
}

float DistortionModule::shape (float y, float d) noexcept
{
    y = foldStage (y, d);
    return afterFold<true> (y, d, bendsAtKnee (y, d) ? std::exp (kneeExponent (y, d)) : 0.0f);
}

void DistortionModule::shapeRow (float* y, const float* gains, const float* fractions, int count) noexcept
{
    constexpr int size = EffectSpan::maxSamples;
    float exponents[size], exponentials[size];
    int bending[size];
    for (int k = 0; k < count; ++k)
    {
        const float folded = foldStage (y[k] * gains[k], fractions[k]);
        y[k] = folded;
        exponents[k] = kneeExponent (folded, fractions[k]);
    }
    // The exponential only where the knee bends: those samples listed first, without a branch.
    std::fill (exponentials, exponentials + count, 0.0f);
    int numBending = 0;
    bool polynomialsMayAct = false;
    for (int k = 0; k < count; ++k)
    {
        bending[numBending] = k;
        numBending += bendsAtKnee (y[k], fractions[k]) ? 1 : 0;
        polynomialsMayAct = polynomialsMayAct || fractions[k] >= 0.01f;
    }
    for (int j = 0; j < numBending; ++j)
        exponentials[bending[j]] = std::exp (exponents[bending[j]]);
    if (polynomialsMayAct)
        for (int k = 0; k < count; ++k)
            y[k] = afterFold<true> (y[k], fractions[k], exponentials[k]);
    else
        for (int k = 0; k < count; ++k)
            y[k] = afterFold<false> (y[k], fractions[k], exponentials[k]);
}

DistortionModule::ScaledDrive DistortionModule::scalingOf (float drive) noexcept
{
    const float d = juce::jlimit (0.0f, 100.0f, drive) / 100.0f;
    return { d, 1.0f + 12.0f * d, 1.0f - 0.3f * d };
}

void DistortionModule::designSweep (const EffectSpan& span, const Knob& tone, ToneDesigns& designs) noexcept
{
    designs.before[0][0] = before[0][0].getCoefficients();
    designs.after[0][0] = after[0][0].getCoefficients();
    designs.after[0][1] = after[0][1].getCoefficients();
    const int latest = designEachChange (span, tone, designedTone, frame.sampleRate > 0.0f, designs.which,
                                         [&] (float value, int entry) { designFor (value, designs.before[entry], designs.after[entry]); });
    if (latest > 0)
        for (size_t ch = 0; ch < 2; ++ch)
        {
            before[ch][0].setNormalised (designs.before[latest][0], 2);
            after[ch][0].setNormalised (designs.after[latest][0], 2);
            after[ch][1].setNormalised (designs.after[latest][1], 2);
        }
}

void DistortionModule::processStretch (const EffectSpan& span, const Knob& drive, const Knob& tone) noexcept
{
    // Drive touches no filter: its gain, fraction and level for each sample.
    const int count = span.count;
    float gains[EffectSpan::maxSamples], fractions[EffectSpan::maxSamples], levels[EffectSpan::maxSamples];
    for (int k = 0; k < count; ++k)
    {
        const auto scaled = scalingOf (drive.at (span.progress[k]));
        gains[k] = scaled.gain;
        fractions[k] = scaled.fraction;
        levels[k] = scaled.level;
    }

    // While Tone holds, one design for the stretch and the filters run with both channels side
    // by side; while it sweeps, each channel runs through its own with the designs its samples saw.
    float* const* wet = span.wet;
    const auto beforeRows = span.rows (before);
    const auto afterRows = span.rows (after);
    if (tone.sweeps)
    {
        ToneDesigns designs;
        designSweep (span, tone, designs);
        for (int c = 0; c < span.numChannels; ++c)
        {
            BiquadStage::processSweptCascade (*beforeRows[(size_t) c], span.xin[c], wet[c], count, designs.before, designs.which, 1);
            shapeRow (wet[c], gains, fractions, count);
            BiquadStage::processSweptCascade (*afterRows[(size_t) c], wet[c], wet[c], count, designs.after, designs.which, 1);
        }
    }
    else
    {
        if (tone.value != designedTone)
            updateToneFilters (tone.value);
        BiquadStage::processCascadeLanes (beforeRows.data(), span.numChannels, span.xin, wet, count);
        for (int c = 0; c < span.numChannels; ++c)
            shapeRow (wet[c], gains, fractions, count);
        BiquadStage::processCascadeLanes (afterRows.data(), span.numChannels, wet, wet, count);
    }
    for (int c = 0; c < span.numChannels; ++c)
        for (int k = 0; k < count; ++k)
            wet[c][k] = levels[k] * wet[c][k];
}

void DistortionModule::process (const ModuleRun& run) noexcept
{
    const Knob drive = frame.knob (driveSlot), tone = frame.knob (toneSlot);
    frame.processRunInSpans<MixLaw::dryCrossfade> (run.limitChannels (2), drive.sweeps || tone.sweeps,
        [&] (const EffectSpan& span) noexcept { processStretch (span, drive, tone); });
}
