#pragma once

#include <array>
#include <cmath>
#include "CompressorCurve.h"
#include "ModuleFrame.h"

// Feed-forward compressor: a 2 dB exponential soft knee joined smoothly to the ratio line,
// automatic makeup of 60 % of the full-scale reduction, and a two-stage detector whose second
// stage works on a sine-warped gain scale with a program-dependent attack.
class CompressorModule
{
public:
    static constexpr EffectModuleId id = EffectModuleId::compressor;
    ModuleFrame frame { id };

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();
    void process (const ModuleRun& run) noexcept;

    // Derives the detector and knee constants; does nothing when the inputs are the ones already
    // derived, so a steady knob costs no transcendental work.
    void configure (float attackMs, float ratio, float thresholdDb) noexcept;
    // The static curve: output level for an input level, both linear.
    float computeGain (float level) const noexcept;

    float getMakeupGain() const noexcept { return curve().makeupGain; }
    float getThresholdGain() const noexcept { return curve().thresholdGain; }
    float getInverseRatio() const noexcept { return curve().inverseRatio; }
    float getKneeTopGain() const noexcept { return curve().kneeTopGain; }

    static constexpr float kneeWidth = CompressorCurve::kneeWidth;

private:
    // The last argument and result of one expensive function, reused while the argument repeats.
    struct Memo
    {
        template <typename Fn>
        float operator() (float x, Fn&& fn) noexcept
        {
            if (x != in)
            {
                in = x;
                out = fn (x);
            }
            return out;
        }
        float in = std::numeric_limits<float>::quiet_NaN(), out = 0.0f;
    };

    struct Detector
    {
        float staticGainSmoothed = 1.0f, warpedGain = 1.0f, attackPeakDb = -1.0f, attackPeakRatio = 0.0f;
        Memo attackStep;
        float attackStepExponent = 0.0f; // the attack exponent attackStep was worked out for
    };

    const CompressorCurve& curve() const noexcept { return deriver.current(); }
    // The detector over a span, in stages: only the two smoothing recurrences go sample by
    // sample, the static curve, the asin and the sine run in loops of their own. curveAt (k) and
    // releaseStepAt (k) give sample k's curve and release step, which stand still or sweep.
    // In wide lanes the first stage's rise rates are worked out side by side for every sample;
    // in the plain build's two lanes that costs more than the library's powers for the samples
    // that rise, one at a time.
    template <size_t numChannels, bool inWideLanes, typename CurveAt, typename ReleaseStepAt>
    void compressSpan (const EffectSpan& span, CurveAt&& curveAt, ReleaseStepAt&& releaseStepAt) noexcept;
    // compressSpan in wide registers where the processor has them, else as the plain build runs it.
    template <size_t numChannels, typename CurveAt, typename ReleaseStepAt>
    void compressSpanInWidestLanes (const EffectSpan& span, CurveAt&& curveAt, ReleaseStepAt&& releaseStepAt) noexcept
    {
        if (wideRegisters())
            compressSpanInWideLanes<numChannels> (span, curveAt, releaseStepAt);
        else
            compressSpan<numChannels, false> (span, curveAt, releaseStepAt);
    }
    template <size_t numChannels, typename CurveAt, typename ReleaseStepAt>
    TRELLION_WIDE_REGISTERS void compressSpanInWideLanes (const EffectSpan& span, CurveAt&& curveAt,
                                                          ReleaseStepAt&& releaseStepAt) noexcept
    {
        compressSpan<numChannels, true> (span, curveAt, releaseStepAt);
    }
    // The same over a span whose own knobs sweep: the curves and release steps of its samples
    // first, then the detector.
    template <size_t numChannels>
    void compressSweptSpan (const EffectSpan& span, const Knob& attack, const Knob& ratio, const Knob& threshold,
                            const Knob& release) noexcept;
    // The first stage's rate toward a static gain s above its smoothed value.
    float riseRate (float s) const noexcept;
    // riseRate (s[k]) for k < count (at most a span), side by side: the band decides nearly all
    // of the powers, the library the few it leaves open.
    void riseRates (const float* s, float* rise, int count) const noexcept;
    // One step of the first stage from p toward the static gain s, at s's rise rate riseOf ().
    template <typename RiseOf>
    static float stepStatic (float p, float s, RiseOf&& riseOf) noexcept;
    // One step of the second stage from w toward target with the curve's attack and the release
    // step; gives the new warped gain.
    float stepWarped (Detector& d, float w, float target, float attackExponent, float step) noexcept;
    void configureRate() noexcept;
    void configureRelease (float releaseMs) noexcept;

    std::array<Detector, 2> detectors;
    CompressorCurveDeriver deriver;
    // A swept span's curves, sample by sample: kept here so a span does not set up a fresh array.
    std::array<CompressorCurve, EffectSpan::maxSamples> sweptCurves;
    float activeRate = -1.0f, detectorRate = 0.0f, minimumRise = 0.0f;
    float activeReleaseMs = -1.0f, releaseRate = -1.0f, releaseStep = 1.0f;
};
