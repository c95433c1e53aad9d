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

    for (auto* smoother : { &glide.freq, &glide.q })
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

    glide.freq.setCurrentAndTargetValue (freq);
    glide.q.setCurrentAndTargetValue (q);
    glide.lastFrequency = freq;
    glide.lastQ = q;
    glide.lastSlope = slope;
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

    // Both cascades get the same design, worked out once.
    const int s = juce::jlimit (0, 4, slope);
    const auto design = designFor (limitFrequency (freq), limitQ (q), s);
    for (auto& cascade : cascades)
        writeDesign (cascade, design, s);
}

void ResonantPassFilter::designCascade (Cascade& cascade, float f, float q, int slope) noexcept
{
    writeDesign (cascade, designFor (f, q, slope), slope);
}

namespace
{
// The stage a slope of 1 or 3 makes first order, or -1.
int firstOrderStageOf (int slope) noexcept { return slope == 1 ? 1 : (slope == 3 ? 2 : -1); }
} // namespace

ResonantPassFilter::Design ResonantPassFilter::designFor (float f, float q, int slope) const noexcept
{
    // Stages the slope does not claim stay all-pass: flat magnitude, shifted phase. Each
    // distinct design is computed once.
    const int secondOrderStages = slope == 4 ? 4 : (slope >= 2 ? 2 : 1);
    const int firstOrderStage = firstOrderStageOf (slope);
    const float t = prewarp (f);
    const auto resonant = BiquadStage::normalise (pass (t, q));
    const auto plain = secondOrderStages > 1 ? (q == fixedQ ? resonant : BiquadStage::normalise (pass (t, fixedQ))) : resonant;
    const auto flat = slope != 4 ? BiquadStage::normalise (allPass (t)) : BiquadStage::Normalised {};

    Design design;
    for (int i = 0; i < (int) design.size(); ++i)
    {
        auto& stage = design[(size_t) i];
        if (i == 0)
            stage = resonant;
        else if (i < secondOrderStages)
            stage = plain;
        else if (i == firstOrderStage)
            stage = BiquadStage::normalise (firstOrderPass (t));
        else
            stage = flat;
    }
    return design;
}

void ResonantPassFilter::writeDesign (Cascade& cascade, const Design& design, int slope) noexcept
{
    // A stage whose order stays the same keeps its state through a sweep.
    const int firstOrderStage = firstOrderStageOf (slope);
    for (int i = 0; i < (int) cascade.size(); ++i)
        cascade[(size_t) i].setNormalised (design[(size_t) i], i == firstOrderStage ? 1 : 2);
}

float ResonantPassFilter::runCascade (float x, int channel) noexcept
{
    for (auto& stage : cascades[(size_t) (channel & 1)])
        x = stage.processSample (x);
    return x;
}

void ResonantPassFilter::step (float freq, float q, int slope) noexcept
{
    if (glide.step (freq, q, slope))
        updateCoefficients (glide.lastFrequency, glide.lastQ, glide.lastSlope);
}

bool ResonantPassFilter::Glide::step (float freqTarget, float qTarget, int slope) noexcept
{
    const float fs = nextSmoothed (freq, freqTarget);
    const float qs = nextSmoothed (q, qTarget);

    // A Slope change alone also redesigns, so it never waits for Freq or Q to move.
    if (! (std::abs (fs - lastFrequency) > 0.1f || std::abs (qs - lastQ) > 0.001f || slope != lastSlope))
        return false;
    lastFrequency = fs;
    lastQ = qs;
    lastSlope = slope;
    return true;
}

bool ResonantPassFilter::Glide::restsAt (float freqTarget, float qTarget) const noexcept
{
    return ! freq.isSmoothing() && ! q.isSmoothing() && freq.getTargetValue() == freqTarget && q.getTargetValue() == qTarget;
}

void ResonantPassFilter::processStretch (const EffectSpan& span, const Knob& freq, const Knob& q, int slope) noexcept
{
    if (freq.sweeps || q.sweeps || ! glide.restsAt (freq.value, q.value))
    {
        processSweep (span, freq, q, slope);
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

void ResonantPassFilter::processSweep (const EffectSpan& span, const Knob& freq, const Knob& q, int slope) noexcept
{
    if (! (sampleRate > 0.0f))
    {
        span.eachSample ([&] (float x, int channel, float pk)
        {
            step (freq.at (pk), q.at (pk), slope);
            return runCascade (x, channel);
        });
        return;
    }

    // The smoothers and the designs follow the knobs alone, so they go first, call by call in a
    // per-sample chain's order (every channel's call steps the shared smoothers), keeping each
    // design once, in a local glide where the stores of the designs cannot reach it. Both
    // cascades always hold the same design; each channel then runs through its own with the
    // design its calls saw. Only a Slope change alters a stage's order, and it redesigns on
    // the first call: writing the last design before any sample runs clears those stages then.
    constexpr int maxCalls = EffectSpan::maxSamples * EffectSpan::maxChannels;
    Design designs[maxCalls + 1];
    int which[maxCalls];
    int latest = 0;
    for (size_t i = 0; i < designs[0].size(); ++i)
        designs[0][i] = cascades[0][i].getCoefficients();

    const int designedSlope = juce::jlimit (0, 4, slope);
    Glide g = glide;
    for (int k = 0, call = 0; k < span.count; ++k)
    {
        const float f = freq.at (span.progress[k]), qk = q.at (span.progress[k]);
        for (int c = 0; c < span.numChannels; ++c, ++call)
        {
            if (g.step (f, qk, slope))
                designs[++latest] = designFor (limitFrequency (g.lastFrequency), limitQ (g.lastQ), designedSlope);
            which[call] = latest;
        }
    }
    glide = g;

    if (latest > 0)
        for (auto& cascade : cascades)
            writeDesign (cascade, designs[latest], designedSlope);

    const auto rows = span.rows (cascades, [] (int channel) { return channel & 1; });
    for (int c = 0; c < span.numChannels; ++c)
        BiquadStage::processSweptCascade (*rows[(size_t) c], span.xin[c], span.wet[c], span.count, designs, which + c, span.numChannels);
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
