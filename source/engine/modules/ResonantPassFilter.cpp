#include "ResonantPassFilter.h"
#include "PrewarpedDesigns.h"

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
    designed = {};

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

void ResonantPassFilter::updateCoefficients (float freq, float q, int slope) noexcept
{
    if (! (sampleRate > 0.0f))
        return;

    // Both cascades get the same design, worked out once.
    const int s = juce::jlimit (0, 4, slope);
    designed = { limitFrequency (freq), limitQ (q), s };
    const auto design = designFor (designed.freq, designed.q, s);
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
    DesignTable<1> one;
    designInto (one, &f, &q, 0, 1, slope);
    Design design;
    for (size_t i = 0; i < design.size(); ++i)
        design[i] = one.get (i, 0);
    return design;
}

template <int capacity>
void ResonantPassFilter::designInto (DesignTable<capacity>& designs, const float* freqs, const float* qs, int from, int to,
                                     int slope) const noexcept
{
    // The library's tan one frequency at a time; the rest stage by stage over all the designs.
    float t[(size_t) capacity];
    for (int d = from; d < to; ++d)
        t[d] = PrewarpedDesigns::prewarp (freqs[d], sampleRate);

    // Stages the slope does not claim stay all-pass: flat magnitude, shifted phase. Stages that
    // share a design take a copy of it.
    const int secondOrderStages = slope == 4 ? 4 : (slope >= 2 ? 2 : 1);
    const int firstOrderStage = firstOrderStageOf (slope);
    designPasses (designs, 0, t, [qs] (int d) { return qs[d]; }, from, to);
    if (secondOrderStages > 1)
        designPasses (designs, 1, t, [] (int) { return fixedQ; }, from, to);
    for (int i = 2; i < secondOrderStages; ++i)
        designs.copy (1, (size_t) i, from, to);
    if (firstOrderStage >= 0)
    {
        if (type == Type::lowPass)
            designs.design ((size_t) firstOrderStage, from, to, [&t] (int d) { return PrewarpedDesigns::firstOrderLowPass (t[d]); });
        else
            designs.design ((size_t) firstOrderStage, from, to, [&t] (int d) { return PrewarpedDesigns::firstOrderHighPass (t[d]); });
    }
    int flat = -1;
    for (int i = secondOrderStages; i < 4; ++i)
    {
        if (i == firstOrderStage)
            continue;
        if (flat < 0)
            designs.design ((size_t) i, from, to, [&t] (int d) { return PrewarpedDesigns::allPass (t[d]); });
        else
            designs.copy ((size_t) flat, (size_t) i, from, to);
        flat = i;
    }
}

template <int capacity, typename QOf>
void ResonantPassFilter::designPasses (DesignTable<capacity>& designs, size_t stage, const float* t, QOf&& qOf, int from, int to) const noexcept
{
    if (type == Type::lowPass)
        designs.design (stage, from, to, [&] (int d) { return PrewarpedDesigns::lowPass (t[d], qOf (d)); });
    else
        designs.design (stage, from, to, [&] (int d) { return PrewarpedDesigns::highPass (t[d], qOf (d)); });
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
    return moved (fs, nextSmoothed (q, qTarget), slope);
}

bool ResonantPassFilter::Glide::moved (float fs, float qs, int slope) noexcept
{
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
    // per-sample chain's order (every channel's call steps the shared smoothers), in a local
    // glide where the stores of the designs cannot reach it. A design is due where the glide
    // moved, unless the limits leave its inputs bit for bit as they were; the due designs are
    // then worked out side by side. Both cascades always hold the same design; each channel
    // then runs through its own with the design its calls saw. Only a Slope change alters a
    // stage's order, and it redesigns on the first call: writing the last design before any
    // sample runs clears those stages then.
    DesignTable<maxCalls + 1> designs;
    float freqs[maxCalls + 1], qs[maxCalls + 1];
    int which[maxCalls];
    for (size_t i = 0; i < cascades[0].size(); ++i)
        designs.set (i, 0, cascades[0][i].getCoefficients());

    const int designedSlope = juce::jlimit (0, 4, slope);
    const int latest = ! q.sweeps && glide.qRestsAt (q.value) ? glideOver<true> (span, freq, q, slope, freqs, qs, which)
                                                              : glideOver<false> (span, freq, q, slope, freqs, qs, which);
    if (latest > 0)
    {
        designInto (designs, freqs, qs, 1, latest + 1, designedSlope);
        Design design;
        for (size_t i = 0; i < design.size(); ++i)
            design[i] = designs.get (i, latest);
        for (auto& cascade : cascades)
            writeDesign (cascade, design, designedSlope);
    }

    const auto rows = span.rows (cascades, [] (int channel) { return channel & 1; });
    if (span.numChannels == 2)
    {
        BiquadStage::processSweptCascadePair (rows.data(), span.xin, span.wet, span.count, designs, which);
        return;
    }
    const int* whichOf[EffectSpan::maxChannels] = { which, which + 1 };
    BiquadStage::processSweptCascades (rows.data(), span.numChannels, span.xin, span.wet, span.count, designs, whichOf, span.numChannels);
}

template <bool qRests>
int ResonantPassFilter::glideOver (const EffectSpan& span, const Knob& freq, const Knob& q, int slope, float* freqs, float* qs,
                                   int* which) noexcept
{
    Glide g = glide;
    DesignInputs last = designed;
    const int designedSlope = juce::jlimit (0, 4, slope);
    // At rest, a step of Q gives its target, and a move designs for that Q.
    const float qStill = g.q.getTargetValue(), qStillLimited = limitQ (qStill);
    int latest = 0;
    for (int k = 0, call = 0; k < span.count; ++k)
    {
        const float f = freq.at (span.progress[k]), qk = q.at (span.progress[k]);
        for (int c = 0; c < span.numChannels; ++c, ++call)
        {
            const float fs = nextSmoothed (g.freq, f);
            if (g.moved (fs, qRests ? qStill : nextSmoothed (g.q, qk), slope))
            {
                const DesignInputs inputs { limitFrequency (g.lastFrequency), qRests ? qStillLimited : limitQ (g.lastQ), designedSlope };
                if (! inputs.sameAs (last))
                {
                    last = inputs;
                    ++latest;
                    freqs[latest] = inputs.freq;
                    qs[latest] = inputs.q;
                }
            }
            which[call] = latest;
        }
    }
    glide = g;
    designed = last;
    return latest;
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
