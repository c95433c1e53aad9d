#include "SaturationModule.h"
#include "ClampSelect.h"
#include "DesignLimits.h"
#include "FastTanh.h"
#include "SweptDesigns.h"

namespace
{
constexpr int driveSlot = slotOf (ParamIndex::saturationDrive);
constexpr int warmthSlot = slotOf (ParamIndex::saturationWarmth);
constexpr float shelfTopDb = 2.8183829f;  // 10^0.45
constexpr float makeUpGain = 1.4125375f;  // 10^0.15, +3 dB
// Beyond this the drive polynomial's tanh is 1 in single precision, so holding its argument
// here changes nothing audible and keeps u^5 from overflowing into inf - inf.
constexpr float polynomialLimit = 3.0f;

inline float withSignOf (float magnitude, float y) noexcept { return y > 0.0f ? magnitude : -magnitude; }
} // namespace

void SaturationModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    for (auto& shelf : lowShelf)
        shelf[0].prepare();
    designedWarmth = -1.0f;
    reset();
}

void SaturationModule::reset()
{
    for (auto& shelf : lowShelf)
        shelf[0].reset();
    envelope = {};
    updateWarmthFilters (frame.load (warmthSlot));
}

void SaturationModule::updateWarmthFilters (float warmth) noexcept
{
    designedWarmth = warmth;
    if (! (frame.sampleRate > 0.0f))
        return;

    const auto design = shelfFor (warmth);
    for (auto& shelf : lowShelf)
        shelf[0].setNormalised (design[0], 2);
}

SaturationModule::ShelfDesign SaturationModule::shelfFor (float warmth) const noexcept
{
    const float w = juce::jlimit (0.0f, 100.0f, warmth) / 100.0f;
    return { BiquadStage::normalise (juce::dsp::IIR::ArrayCoefficients<float>::makeLowShelf (
        frame.sampleRate, belowDesignCeiling (450.0f, frame.sampleRate), 0.707f, decibelsToGain (w * shelfTopDb))) };
}

namespace
{
// The shaper's body, always inlined into the loop over a stretch. A stretch whose every Drive
// fraction lies below the drive stage's floor leaves the stage out (driveMayAct false): its
// blend a never exceeds the fraction, so the stage would act on none of its samples.
template <bool driveMayAct>
forcedinline float shapeSample (float y, float d, float wn, float env) noexcept
{
    // Drive: a polynomial into tanh, blended in by how hard the drive is, eased off as the
    // signal's average level rises. The clamps are selects, so the loop over a stretch
    // vectorises.
    const float a = clampSelect (0.1f, 1.0f, 1.0f - 0.3f * env) * d;
    if (driveMayAct && a >= 0.001f)
    {
        const float u = clampSelect (-polynomialLimit, polynomialLimit, (1.0f + 6.0f * a) * y);
        const float u3 = u * u * u;
        const float t = fastTanh (0.8f * (u - u3 / 3.0f + u3 * u * u / 5.0f));
        y = y + (t / (1.0f + 1.5f * a) - y) * a;
    }

    const float h = 0.5f * d;
    if (h >= 0.001f)
    {
        const float k = 0.7f - 0.2f * h;
        if (std::abs (y) > k)
            y = withSignOf (k + (std::abs (y) - k) / (1.0f + 3.0f * h), y);
    }

    if (wn >= 0.01f)
    {
        const float s = y > 0.0f ? 1.0f : -1.0f;
        const float y2 = y * y;
        y = y + 0.08f * wn * s * y2 + 0.04f * wn * s * y2 * y2;
    }

    const float c = 0.8f - 0.2f * d;
    if (std::abs (y) >= c)
        y = withSignOf (c + (1.0f - c) * fastTanh ((std::abs (y) - c) / (1.0f - c)), y);

    return y * makeUpGain * (1.0f + 0.5f * d + 0.3f * wn);
}
} // namespace

float SaturationModule::shape (float y, float d, float wn, float env) noexcept
{
    return shapeSample<true> (y, d, wn, env);
}

void SaturationModule::runSweptShelves (const EffectSpan& span, const Knob& warmth) noexcept
{
    // Each sample's design once into a table; each channel runs through its shelf with the
    // designs its samples saw.
    ShelfDesign designs[EffectSpan::maxSamples + 1];
    int which[EffectSpan::maxSamples];
    designs[0][0] = lowShelf[0][0].getCoefficients();
    const int latest = designEachChange (span, warmth, designedWarmth, frame.sampleRate > 0.0f, which,
                                         [&] (float value, int entry) { designs[entry] = shelfFor (value); });
    if (latest > 0)
        for (auto& shelf : lowShelf)
            shelf[0].setNormalised (designs[latest][0], 2);

    const auto rows = span.rows (lowShelf);
    for (int c = 0; c < span.numChannels; ++c)
        BiquadStage::processSweptCascade (*rows[(size_t) c], span.xin[c], span.wet[c], span.count, designs, which, 1);
}

void SaturationModule::processStretch (const EffectSpan& span, const Knob& drive, const Knob& warmth) noexcept
{
    // The shelves first (both channels side by side while the design holds), then per channel
    // the envelope (a recurrence) and the shaper.
    const int count = span.count;
    if (warmth.sweeps)
    {
        runSweptShelves (span, warmth);
    }
    else
    {
        if (warmth.value != designedWarmth)
            updateWarmthFilters (warmth.value);
        BiquadStage::processCascadeLanes (span.rows (lowShelf).data(), span.numChannels, span.xin, span.wet, count);
    }

    float drives[EffectSpan::maxSamples], warmths[EffectSpan::maxSamples], envelopes[EffectSpan::maxSamples];
    drive.fill (drives, span.progress, count);
    for (int k = 0; k < count; ++k)
        drives[k] = juce::jlimit (0.0f, 100.0f, drives[k]) / 100.0f;
    warmth.fill (warmths, span.progress, count);
    for (int k = 0; k < count; ++k)
        warmths[k] = juce::jlimit (0.0f, 100.0f, warmths[k]) / 100.0f;
    bool driveMayAct = false;
    for (int k = 0; k < count; ++k)
        driveMayAct = driveMayAct || drives[k] >= 0.001f;
    const auto envelopeRows = span.rows (envelope);
    for (int c = 0; c < span.numChannels; ++c)
    {
        float* y = span.wet[c];
        float env = *envelopeRows[(size_t) c];
        for (int k = 0; k < count; ++k)
        {
            env = env * 0.999f + std::abs (y[k]) * 0.001f;
            envelopes[k] = env;
        }
        *envelopeRows[(size_t) c] = env;
        if (driveMayAct)
            for (int k = 0; k < count; ++k)
                y[k] = shapeSample<true> (y[k], drives[k], warmths[k], envelopes[k]);
        else
            for (int k = 0; k < count; ++k)
                y[k] = shapeSample<false> (y[k], drives[k], warmths[k], envelopes[k]);
    }
}

void SaturationModule::process (const ModuleRun& run) noexcept
{
    const Knob drive = frame.knob (driveSlot), warmth = frame.knob (warmthSlot);
    frame.processRunInSpans<MixLaw::dryCrossfade> (run.limitChannels (2), drive.sweeps || warmth.sweeps,
        [&] (const EffectSpan& span) noexcept { processStretch (span, drive, warmth); });
}
