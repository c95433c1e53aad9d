#pragma once

#include <array>
#include <limits>

// The compressor's static curve and the constants its knobs set: a 2 dB exponential soft knee
// joined smoothly to the ratio line, and the makeup of 60 % of the full-scale reduction.
struct CompressorCurve
{
    static constexpr float kneeWidth = 2.0f;

    float thresholdGain = 0.25118864f, inverseRatio = 0.25f;
    float kneeShape = 5.0f, kneeTopDb = 0.0f, kneeTopGain = 0.0f, lineScale = 1.0f;
    float makeupGain = 1.0f, attackExponent = 0.0f;

    // The static curve: output level for an input level, both linear.
    float computeGain (float level) const noexcept;
    // computeGain (a) / a for the level of a sample: 1 below the threshold (and for near silence).
    float staticGain (float a) const noexcept;
    // computeGain (a) / a for a level at or above the threshold.
    float reductionAbove (float a) const noexcept;
};

// Derives curves from knob values, working out only what a changed knob affects. It keeps the
// last inputs and the knee search's last steps: while a threshold stands still, each step whose
// curvature is the one it tried before keeps that step's test value, so a ratio sweep mostly
// compares; while the threshold sweeps, the knee searches of a stretch of samples run side by
// side, so their exponentials overlap.
class CompressorCurveDeriver
{
public:
    // curves[j] for attackMs[j], ratio[j] and thresholdDb[j], j < count (at most maxCount); a
    // sample rate of 0 or below leaves the last curve in place.
    void derive (CompressorCurve* curves, const float* attackMs, const float* ratio, const float* thresholdDb,
                 int count, float sampleRate) noexcept;

    // The curve of the last inputs given.
    const CompressorCurve& current() const noexcept { return lastCurve; }

    static constexpr int maxCount = 64;
    static constexpr int kneeSteps = 15;

private:
    struct Inputs
    {
        float attackMs = nan, ratio = nan, thresholdDb = nan, rate = nan;
    };
    static constexpr float nan = std::numeric_limits<float>::quiet_NaN();

    // One step of the knee search as last worked out: its test value for curvature k between
    // threshold gain t and knee top gain u.
    struct KneeStep
    {
        float t = nan, u = nan, k = nan, test = 0.0f;
    };

    Inputs last;
    CompressorCurve lastCurve;
    std::array<KneeStep, kneeSteps> steps;
    KneeStep kneeTop; // test holds the knee top in dB for t, u and k
};
