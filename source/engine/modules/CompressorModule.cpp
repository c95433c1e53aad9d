#include "CompressorModule.h"
#include "FastSine.h"
#include "PowerBand.h"

namespace
{
constexpr int thresholdSlot = slotOf (ParamIndex::compressorThreshold);
constexpr int ratioSlot = slotOf (ParamIndex::compressorRatio);
constexpr int attackSlot = slotOf (ParamIndex::compressorAttack);
constexpr int releaseSlot = slotOf (ParamIndex::compressorRelease);
constexpr float levelFloor = 1.0e-10f;
constexpr float halfPi = juce::MathConstants<float>::halfPi;
constexpr float twoOverPi = 2.0f / juce::MathConstants<float>::pi;
const float twoDecibelsDown = std::pow (10.0f, -0.1f);

float toDecibels (float x) noexcept { return gainToDecibels (x, levelFloor); }
float fromDecibels (float dB) noexcept { return std::pow (10.0f, dB * 0.05f); }
float finiteOr (float v, float fallback) noexcept { return std::isfinite (v) ? v : fallback; }

// asin of a gain in 0..1, within 1.7e-7 of the exact value at a fraction of the library's cost:
// an odd polynomial up to 0.5, and above it asin (a) = pi / 2 - 2 asin (sqrt ((1 - a) / 2)).
float gainAsin (float a) noexcept
{
    float x = a, z = a * a;
    const bool upper = a > 0.5f;
    if (upper)
    {
        z = 0.5f * (1.0f - a);
        x = std::sqrt (z);
    }
    const float r = ((((4.2163199048e-2f * z + 2.4181311049e-2f) * z + 4.5470025998e-2f) * z + 7.4953002686e-2f) * z
                     + 1.6666752422e-1f) * z * x + x;
    return upper ? halfPi - (r + r) : r;
}
} // namespace

void CompressorModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    reset();
}

void CompressorModule::reset()
{
    if (! (frame.sampleRate > 0.0f))
        return;
    detectors = {};
    configure (frame.load (attackSlot), frame.load (ratioSlot), frame.load (thresholdSlot));
}

void CompressorModule::configureRate() noexcept
{
    const float rate = frame.sampleRate;
    if (rate == activeRate || ! (rate > 0.0f))
        return;
    activeRate = rate;
    detectorRate = 1.0f / (rate * 0.0025f);
    minimumRise = std::pow (10.0f, 0.05f * 2.0f * detectorRate) - 1.0f;
}

void CompressorModule::configure (float attackMs, float ratio, float thresholdDb) noexcept
{
    configureRate();
    CompressorCurve derived;
    deriver.derive (&derived, &attackMs, &ratio, &thresholdDb, 1, frame.sampleRate);
}

float CompressorModule::computeGain (float a) const noexcept
{
    return curve().computeGain (a);
}

void CompressorModule::configureRelease (float releaseMs) noexcept
{
    if (releaseMs == activeReleaseMs && frame.sampleRate == releaseRate)
        return;
    activeReleaseMs = releaseMs;
    releaseRate = frame.sampleRate;
    releaseStep = fromDecibels (5.0f / (releaseMs * frame.sampleRate * 0.001f));
}

float CompressorModule::riseRate (float s) const noexcept
{
    // Reduction is given back at no less than 2 dB per detector time constant:
    // 10^(max (2, -20 log10 s) detectorRate / 20) - 1, the power written on s.
    return s < twoDecibelsDown ? std::pow (s, -detectorRate) - 1.0f : minimumRise;
}

void CompressorModule::riseRates (const float* s, float* rise, int count) const noexcept
{
    const float exponent = -detectorRate, fallback = minimumRise;
    int open[EffectSpan::maxSamples];
    for (int k = 0; k < count; ++k)
    {
        float below, above;
        const bool inRange = PowerBand::power (s[k], exponent, below, above);
        const bool falls = s[k] < twoDecibelsDown;
        rise[k] = falls ? below - 1.0f : fallback;
        open[k] = (falls & ! (inRange & (below == above))) ? 1 : 0;
    }
    PowerBand::forEachOpen (open, count, [&] (int k) { rise[k] = riseRate (s[k]); });
}

template <typename RiseOf>
float CompressorModule::stepStatic (float p, float s, RiseOf&& riseOf) noexcept
{
    // Reduction is taken at once.
    if (s > p)
        p += (s - p) * riseOf();
    else
        p = s;
    // At most 1, and 1 in place of anything not finite: min (p, 1) taken as finite or 1, in
    // two comparisons side by side, as this step is the chain every sample waits on.
    return ((p >= -std::numeric_limits<float>::max()) & (p <= 1.0f)) ? p : 1.0f;
}

float CompressorModule::stepWarped (Detector& d, float w, float target, float attackExponent, float step) noexcept
{
    // On the warped scale: a slow rise of 5 dB per release time, and a fall that is quicker the
    // further the gain stood above its target since the fall began. The distance
    // 20 log10 (w / target) is below 0 exactly when w is below the target (or both are 0).
    const bool below = target > 0.0f ? ! (w >= target) : ! (w > 0.0f);
    if (below)
    {
        d.attackPeakDb = -1.0f;
        return std::min (w * step, 1.0f);
    }

    // The distance in dB is only needed when it could be a new peak.
    if (d.attackPeakDb == -1.0f || w > d.attackPeakRatio * target)
    {
        const float distance = finiteOr (toDecibels (w / target), 1.0f);
        if (d.attackPeakDb == -1.0f || distance > d.attackPeakDb)
        {
            d.attackPeakDb = distance;
            d.attackPeakRatio = fromDecibels (distance);
        }
    }
    if (attackExponent != d.attackStepExponent)
    {
        d.attackStep = {};
        d.attackStepExponent = attackExponent;
    }
    const float f = d.attackStep (d.attackPeakDb, [attackExponent] (float peak)
                                  { return 1.0f - std::pow (0.25f / std::max (0.5f, peak), attackExponent); });
    return w + (target - w) * f;
}

template <size_t numChannels, bool inWideLanes, typename CurveAt, typename ReleaseStepAt>
void CompressorModule::compressSpan (const EffectSpan& span, CurveAt&& curveAt, ReleaseStepAt&& releaseStepAt) noexcept
{
    // Channels above 1 share the second detector; a span here never holds two of them.
    Detector* d[numChannels];
    for (size_t g = 0; g < numChannels; ++g)
        d[g] = &detectors[(size_t) juce::jlimit (0, 1, span.firstChannel + (int) g)];

    constexpr int maxCount = EffectSpan::maxSamples;
    const int count = span.count;
    float s[numChannels][maxCount], stage[numChannels][maxCount];

    for (size_t g = 0; g < numChannels; ++g)
        for (int k = 0; k < count; ++k)
            s[g][k] = curveAt (k).staticGain (std::abs (span.xin[g][k]));
    // In wide lanes, the first stage's rise rates for every sample, whether it rises or not: the
    // band decides nearly all of the powers side by side, and the library the few it leaves open.
    float rise[numChannels][maxCount];
    if constexpr (inWideLanes)
        for (size_t g = 0; g < numChannels; ++g)
            riseRates (s[g], rise[g], count);

    // The recurrences take the channels side by side, so their latencies overlap.
    float p[numChannels];
    for (size_t g = 0; g < numChannels; ++g)
        p[g] = d[g]->staticGainSmoothed;
    for (int k = 0; k < count; ++k)
        for (size_t g = 0; g < numChannels; ++g)
            stage[g][k] = p[g] = stepStatic (p[g], s[g][k], [&, g, k]
            {
                if constexpr (inWideLanes)
                    return rise[g][k];
                else
                    return riseRate (s[g][k]);
            });
    for (size_t g = 0; g < numChannels; ++g)
        d[g]->staticGainSmoothed = p[g];

    for (size_t g = 0; g < numChannels; ++g)
        for (int k = 0; k < count; ++k)
            stage[g][k] = gainAsin (stage[g][k]) * twoOverPi;

    float w[numChannels];
    for (size_t g = 0; g < numChannels; ++g)
        w[g] = d[g]->warpedGain;
    for (int k = 0; k < count; ++k)
        for (size_t g = 0; g < numChannels; ++g)
            stage[g][k] = w[g] = stepWarped (*d[g], w[g], stage[g][k], curveAt (k).attackExponent, releaseStepAt (k));
    for (size_t g = 0; g < numChannels; ++g)
        d[g]->warpedGain = w[g];

    // The warped gain stays within 0..1, where the sine needs no folding. The makeups side by
    // side first, so the loop over the sine vectorises while the curve sweeps too.
    float makeup[maxCount];
    for (int k = 0; k < count; ++k)
        makeup[k] = curveAt (k).makeupGain;
    for (size_t g = 0; g < numChannels; ++g)
        for (int k = 0; k < count; ++k)
            span.wet[g][k] = fastSineUnfolded (stage[g][k] * halfPi) * makeup[k] * span.xin[g][k];
}

template <size_t numChannels>
void CompressorModule::compressSweptSpan (const EffectSpan& span, const Knob& attack, const Knob& ratio,
                                          const Knob& threshold, const Knob& release) noexcept
{
    constexpr int maxCount = EffectSpan::maxSamples;
    static_assert (maxCount <= CompressorCurveDeriver::maxCount);
    const int count = span.count;
    float attackMs[maxCount], ratios[maxCount], thresholdDb[maxCount], releaseSteps[maxCount];
    attack.fill (attackMs, span.progress, count);
    ratio.fill (ratios, span.progress, count);
    threshold.fill (thresholdDb, span.progress, count);
    auto& curves = sweptCurves;
    deriver.derive (curves.data(), attackMs, ratios, thresholdDb, count, frame.sampleRate);

    // The release knob sweeps far less often than it stands; its step is worked out when it moves.
    if (release.sweeps)
    {
        release.fill (releaseSteps, span.progress, count);
        for (int k = 0; k < count; ++k)
        {
            configureRelease (releaseSteps[k]);
            releaseSteps[k] = releaseStep;
        }
    }
    else
    {
        configureRelease (release.value);
        std::fill (releaseSteps, releaseSteps + count, releaseStep);
    }
    compressSpanInWidestLanes<numChannels> (span, [&curves] (int k) -> const CompressorCurve& { return curves[(size_t) k]; },
                                            [&releaseSteps] (int k) { return releaseSteps[k]; });
}

void CompressorModule::process (const ModuleRun& run) noexcept
{
    const Knob threshold = frame.knob (thresholdSlot), ratio = frame.knob (ratioSlot), attack = frame.knob (attackSlot),
               release = frame.knob (releaseSlot);
    const bool ownKnobsSweep = threshold.sweeps || ratio.sweeps || attack.sweeps || release.sweeps;
    configureRate();

    // Channels above 1 share the second detector, sample by sample.
    const bool ownDetectors = run.numChannels == 1 || run.firstChannel + run.numChannels <= 2;
    if (! ownDetectors)
    {
        frame.processRun<MixLaw::gainedCrossfade> (run, ownKnobsSweep, [&] (float xin, int channel, int, float p) noexcept
        {
            float wet = 0.0f;
            const auto span = EffectSpan::ofOneSample (xin, wet, channel, p);
            compressSweptSpan<1> (span, attack, ratio, threshold, release);
            return wet;
        });
        return;
    }

    if (! ownKnobsSweep)
    {
        configure (attack.value, ratio.value, threshold.value);
        configureRelease (release.value);
        const auto& still = curve();
        const float step = releaseStep;
        frame.processRunInSpans<MixLaw::gainedCrossfade> (run, false, [&] (const EffectSpan& span) noexcept
        {
            const auto curveAt = [&still] (int) -> const CompressorCurve& { return still; };
            const auto stepAt = [step] (int) { return step; };
            if (span.numChannels == 2)
                compressSpanInWidestLanes<2> (span, curveAt, stepAt);
            else
                compressSpanInWidestLanes<1> (span, curveAt, stepAt);
        });
        return;
    }

    // The curve and the constants follow every sweep sample by sample, worked out a span at a time.
    frame.processRunInSpans<MixLaw::gainedCrossfade> (run, true, [&] (const EffectSpan& span) noexcept
    {
        if (span.numChannels == 2)
            compressSweptSpan<2> (span, attack, ratio, threshold, release);
        else
            compressSweptSpan<1> (span, attack, ratio, threshold, release);
    });
}
