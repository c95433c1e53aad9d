#pragma once

#include <cmath>
#include "BiquadStage.h"

// JUCE's peak (bell) filter design for one centre frequency at one sample rate, the sine and
// cosine of the centre worked out once: every Q and gain then costs a square root and plain
// arithmetic, which a loop over many designs vectorises once the root is taken. The arithmetic
// is JUCE's own, step for step, so the designs are its designs bit for bit.
class PeakFilterDesign
{
public:
    PeakFilterDesign() = default;
    PeakFilterDesign (double sampleRate, float frequency) noexcept
    {
        const float omega = (2 * juce::MathConstants<float>::pi * juce::jmax (frequency, 2.0f)) / (float) sampleRate;
        sine = std::sin (omega);
        c2 = -2 * std::cos (omega);
    }

    // The amplitude a gain factor designs with.
    static float amplitude (float gainFactor) noexcept { return juce::jmax (0.0f, std::sqrt (gainFactor)); }

    // The design at a Q, from the gain factor's amplitude.
    BiquadStage::SecondOrder withAmplitude (float q, float a) const noexcept
    {
        const float alpha = sine / (q * 2);
        const float alphaTimesA = alpha * a;
        const float alphaOverA = alpha / a;
        return { 1 + alphaTimesA, c2, 1 - alphaTimesA, 1 + alphaOverA, c2, 1 - alphaOverA };
    }

    BiquadStage::SecondOrder operator() (float q, float gainFactor) const noexcept { return withAmplitude (q, amplitude (gainFactor)); }

private:
    float sine = 0.0f, c2 = -2.0f;
};
