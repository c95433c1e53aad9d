#pragma once

#include <array>
#include <limits>
#include "CompressorKneeBand.h"
#include "WideRegisters.h"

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

// Derives curves from knob values, working out only what a changed knob affects. The knee
// search remembers each step's last test value: while a threshold stands still, a step whose
// curvature is the one it tried before keeps that value, and a ratio that would decide every
// step as the last search did takes its curvature at once, so a ratio sweep mostly compares. While
// the threshold sweeps at a standing ratio, the searches of a stretch of samples run side by side
// and a band of products t k, worked out once per ratio, settles nearly every step without an
// exponential; the rest, and every step while both sweep, settle from a bracket of the
// exponential where they can, else from the exponential itself.
class CompressorCurveDeriver
{
public:
    // The registers derive runs its loops in: the widest the processor has, or the plain build's
    // (both give the same floats; tests check that).
    enum class Lanes { widest, plain };

    // curves[j] for attackMs[j], ratio[j] and thresholdDb[j], j < count (at most maxCount); a
    // sample rate of 0 or below leaves the last curve in place.
    void derive (CompressorCurve* curves, const float* attackMs, const float* ratio, const float* thresholdDb,
                 int count, float sampleRate, Lanes lanes = Lanes::widest) noexcept;

    // The curve of the last inputs given.
    const CompressorCurve& current() const noexcept { return lastCurve; }

    static constexpr int maxCount = 64;
    static constexpr int kneeSteps = CompressorKneeBand::steps;

private:
    struct Inputs
    {
        float attackMs = nan, ratio = nan, thresholdDb = nan, rate = nan;
    };
    static constexpr float nan = std::numeric_limits<float>::quiet_NaN();

    // derive's work, compiled twice: for the plain build and for wide registers.
    void deriveInLanes (CompressorCurve* curves, const float* attackMs, const float* ratio, const float* thresholdDb,
                        int count, float sampleRate) noexcept;
    TRELLION_WIDE_REGISTERS void deriveInWideLanes (CompressorCurve* curves, const float* attackMs, const float* ratio,
                                                    const float* thresholdDb, int count, float sampleRate) noexcept;

    // The knee curvatures of count searches for threshold gains t, knee top gains u = t + span
    // and inverse ratios, each step's test kept for the next search.
    void searchRemembering (const float* t, const float* u, const float* span, const float* inverseRatio, float* knee,
                            int count) noexcept;
    // The same, each step's decision settled from a bracket of the exponential where it can be.
    void searchSideBySide (const float* t, const float* u, const float* span, const float* inverseRatio, float* knee,
                           int count) noexcept;
    // The same for searches that share one inverse ratio, each step settled from the band's
    // bounds on t k where it can be, else as searchSideBySide settles it.
    void searchWithinBand (const float* t, const float* u, const float* span, const float* inverseRatio, float* knee,
                           int count) noexcept;

    // The knee curvature of one search at the band's inverse ratio r, each step settled from the
    // band where it can be, else from a bracket of the exponential, else from the exponential.
    float searchStepByStep (float t, float u, float span, float r) const noexcept;

    // One step of the knee search as last worked out: its test value for curvature k between
    // threshold gain t and knee top gain u.
    struct KneeStep
    {
        float t = nan, u = nan, k = nan, test = 0.0f;
    };

    // The last search's decisions: every inverse ratio above lower and at most upper takes
    // them all alike, between the same threshold gain t and knee top gain u, so it ends at the
    // same knee curvature.
    struct Path
    {
        float t = nan, u = nan, lower = nan, upper = nan, knee = nan;
    };

    Inputs last;
    CompressorCurve lastCurve;
    std::array<KneeStep, kneeSteps> steps;
    Path path;
    CompressorKneeBand band;
    float heldRatio = nan; // the inverse ratio the band is waiting to be worked out for
    int heldSearches = 0;  // the threshold-sweeping searches heldRatio has held over
    KneeStep kneeTop; // test holds the knee top in dB for t, u and k
};
