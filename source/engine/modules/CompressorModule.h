#pragma once

#include <array>
#include <cmath>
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

    float getMakeupGain() const noexcept { return makeupGain; }
    float getThresholdGain() const noexcept { return thresholdGain; }
    float getInverseRatio() const noexcept { return inverseRatio; }
    float getKneeTopGain() const noexcept { return kneeTopGain; }

    static constexpr float kneeWidth = 2.0f;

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
        Memo target, gain, attackStep;
    };

    float compress (float xin, int c, float releaseMs) noexcept;
    // The same detector over a span whose knobs stand still, in stages: only the two smoothing
    // recurrences go sample by sample, the static curve, the asin and the sine run in loops of
    // their own.
    template <size_t numChannels>
    void compressSpan (const EffectSpan& span) noexcept;
    // computeGain (a) / a for the level of a sample: 1 below the threshold (and for near silence).
    float staticGain (float a) const noexcept;
    // computeGain (a) / a for a level at or above the threshold.
    float reductionAbove (float a) const noexcept;
    // The first stage's rate toward a static gain s above its smoothed value.
    float riseRate (float s) const noexcept;
    // One step of the first stage from p toward the static gain s.
    float stepStatic (float p, float s) const noexcept;
    // One step of the second stage from w toward target; gives the new warped gain.
    float stepWarped (Detector& d, float w, float target) noexcept;
    void configureRelease (float releaseMs) noexcept;

    std::array<Detector, 2> detectors;
    float activeThresholdDb = -12.0f, activeAttackMs = -1.0f, activeRatio = -1.0f, activeRate = -1.0f;
    float thresholdGain = 0.25118864f, inverseRatio = 0.25f;
    float attackExponent = 0.0f, detectorRate = 0.0f, kneeShape = 5.0f, kneeTopDb = 0.0f, kneeTopGain = 0.0f;
    float makeupGain = 1.0f, minimumRise = 0.0f, lineScale = 1.0f;
    float activeReleaseMs = -1.0f, releaseRate = -1.0f, releaseStep = 1.0f;
};
