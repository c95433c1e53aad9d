#include "ResonantPassFilter.h"

namespace
{
constexpr float fixedQ = 0.707f;
}

void ResonantPassFilter::prepare (double rate)
{
    sampleRate = (float) rate;
    for (auto& cascade : cascades)
        for (auto& stage : cascade)
            stage.prepare();

    for (auto* smoother : { &freqSmoother, &qSmoother })
        smoother->reset (rate, 0.01);
}

void ResonantPassFilter::reset (const ModuleFrame& frame) noexcept
{
    // After a switch-on the glides start from the values before the edit.
    const float freq = frame.resetValue (slots.freq);
    const float q = frame.resetValue (slots.q);
    const int slope = (int) frame.resetValue (slots.slope);

    for (auto& cascade : cascades)
        for (auto& stage : cascade)
            stage.reset();

    freqSmoother.setCurrentAndTargetValue (freq);
    qSmoother.setCurrentAndTargetValue (q);
    lastFrequency = freq;
    lastQ = q;
    lastSlope = slope;
    updateCoefficients (freq, q, slope);
}

float ResonantPassFilter::limitFrequency (float freq) const noexcept
{
    // The ceiling comes last, so even the 20 Hz floor never lands above 0.45 of the rate.
    return std::min ({ std::max (freq, 20.0f), 0.45f * sampleRate, 20000.0f });
}

// JUCE's array designs (low-pass, high-pass, all-pass, first order), written from the one value
// they all start from, t = tan (pi f / rate), so a cascade computes it once; the arithmetic is
// JUCE's own, step for step.
float ResonantPassFilter::prewarp (float freq) const noexcept
{
    return std::tan (juce::MathConstants<float>::pi * freq / sampleRate);
}

BiquadStage::SecondOrder ResonantPassFilter::pass (float t, float q) const noexcept
{
    const float invQ = 1 / q;
    if (type == Type::lowPass)
    {
        const float n = 1 / t;
        const float nSquared = n * n;
        const float c1 = 1 / (1 + invQ * n + nSquared);
        return { c1, c1 * 2, c1, 1, c1 * 2 * (1 - nSquared), c1 * (1 - invQ * n + nSquared) };
    }
    const float n = t;
    const float nSquared = n * n;
    const float c1 = 1 / (1 + invQ * n + nSquared);
    return { c1, c1 * -2, c1, 1, c1 * 2 * (nSquared - 1), c1 * (1 - invQ * n + nSquared) };
}

BiquadStage::SecondOrder ResonantPassFilter::allPass (float t) noexcept
{
    const float n = 1 / t;
    const float nSquared = n * n;
    const float invQ = 1 / (juce::MathConstants<float>::sqrt2 * 0.5f);
    const float c1 = 1 / (1 + invQ * n + nSquared);
    const float b0 = c1 * (1 - n * invQ + nSquared);
    const float b1 = c1 * 2 * (1 - nSquared);
    return { b0, b1, 1, 1, b1, b0 };
}

BiquadStage::FirstOrder ResonantPassFilter::firstOrderPass (float t) const noexcept
{
    const float n = t;
    return type == Type::lowPass ? BiquadStage::FirstOrder { n, n, n + 1, n - 1 }
                                 : BiquadStage::FirstOrder { 1, -1, n + 1, n - 1 };
}

void ResonantPassFilter::updateCoefficients (float freq, float q, int slope) noexcept
{
    if (! (sampleRate > 0.0f))
        return;

    // Both cascades get the same design: design the first, copy it to the second.
    designCascade (cascades[0], limitFrequency (freq), limitQ (q), juce::jlimit (0, 4, slope));
    for (size_t i = 0; i < cascades[1].size(); ++i)
        cascades[1][i].copyDesign (cascades[0][i]);
}

void ResonantPassFilter::designCascade (Cascade& cascade, float f, float q, int slope) noexcept
{
    // Each stage is written once with its final design, so a stage whose order stays the same
    // keeps its state through a sweep. Stages the slope does not claim stay all-pass: flat
    // magnitude, shifted phase. Each distinct design is computed once.
    const int secondOrderStages = slope == 4 ? 4 : (slope >= 2 ? 2 : 1);
    const int firstOrderStage = slope == 1 ? 1 : (slope == 3 ? 2 : -1);
    const float t = prewarp (f);
    const auto resonant = pass (t, q);
    const auto plain = secondOrderStages > 1 ? (q == fixedQ ? resonant : pass (t, fixedQ)) : resonant;
    const auto flat = slope != 4 ? allPass (t) : BiquadStage::SecondOrder {};

    for (int i = 0; i < (int) cascade.size(); ++i)
    {
        auto& stage = cascade[(size_t) i];
        if (i == 0)
            stage.setSecondOrder (resonant);
        else if (i < secondOrderStages)
            stage.setSecondOrder (plain);
        else if (i == firstOrderStage)
            stage.setFirstOrder (firstOrderPass (t));
        else
            stage.setSecondOrder (flat);
    }
}

float ResonantPassFilter::runCascade (float x, int channel) noexcept
{
    for (auto& stage : cascades[(size_t) (channel & 1)])
        x = stage.processSample (x);
    return x;
}

float ResonantPassFilter::processCascade (float x, int channel) noexcept
{
    return softClip (runCascade (x, channel));
}

void ResonantPassFilter::step (float freq, float q, int slope) noexcept
{
    const float fs = nextSmoothed (freqSmoother, freq);
    const float qs = nextSmoothed (qSmoother, q);

    // A Slope change alone also redesigns, so it never waits for Freq or Q to move.
    if (std::abs (fs - lastFrequency) > 0.1f || std::abs (qs - lastQ) > 0.001f || slope != lastSlope)
    {
        updateCoefficients (fs, qs, slope);
        lastFrequency = fs;
        lastQ = qs;
        lastSlope = slope;
    }
}

float ResonantPassFilter::processWet (float xin, int channel, float freq, float q, int slope) noexcept
{
    step (freq, q, slope);
    return processCascade (xin, channel);
}

bool ResonantPassFilter::restsAt (float freq, float q) const noexcept
{
    // Then every step until the knobs move gives these same values: only the first can redesign.
    return ! freqSmoother.isSmoothing() && ! qSmoother.isSmoothing()
        && freqSmoother.getTargetValue() == freq && qSmoother.getTargetValue() == q;
}

void ResonantPassFilter::processStretch (const EffectSpan& span, const Knob& freq, const Knob& q, int slope) noexcept
{
    if (freq.sweeps || q.sweeps || ! restsAt (freq.value, q.value))
    {
        // Each call steps the shared smoothers and may redesign, so the samples go one by one.
        span.eachSample ([&] (float x, int channel, float pk)
        {
            step (freq.at (pk), q.at (pk), slope);
            return runCascade (x, channel);
        });
    }
    else
    {
        // One design for the whole stretch, and both cascades share it.
        step (freq.value, q.value, slope);
        const auto lanes = span.rows (cascades, [] (int channel) { return channel & 1; });
        BiquadStage::processCascadeLanes (lanes.data(), span.numChannels, span.xin, span.wet, span.count);
    }
    for (int c = 0; c < span.numChannels; ++c)
        for (int k = 0; k < span.count; ++k)
            span.wet[c][k] = softClip (span.wet[c][k]);
}

void ResonantPassFilter::process (ModuleFrame& frame, const ModuleRun& run) noexcept
{
    const Knob freq = frame.knob (slots.freq), q = frame.knob (slots.q);
    const int slope = (int) std::lround (frame.load (slots.slope));
    // The filter's state lives in a local copy for the run, where stores to the audio cannot
    // reach it, and goes back at the end.
    ResonantPassFilter work = *this;
    frame.processRunInSpans<MixLaw::gainedCrossfade> (run, freq.sweeps || q.sweeps,
        [&] (const EffectSpan& span) noexcept { work.processStretch (span, freq, q, slope); });
    *this = work;
}
