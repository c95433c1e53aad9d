#pragma once

#include <cmath>
#include "BiquadStage.h"

// JUCE's array designs (low-pass, high-pass, all-pass, first order) written from the one value
// they all start from, t = tan (pi f / rate): a caller works it out once per frequency, and the
// rest of a design can run over many frequencies side by side. The arithmetic is JUCE's own,
// step for step.
struct PrewarpedDesigns
{
    static float prewarp (float freq, float sampleRate) noexcept
    {
        return std::tan (juce::MathConstants<float>::pi * freq / sampleRate);
    }

    static BiquadStage::SecondOrder lowPass (float t, float q) noexcept
    {
        const float invQ = 1 / q;
        const float n = 1 / t;
        const float nSquared = n * n;
        const float c1 = 1 / (1 + invQ * n + nSquared);
        return { c1, c1 * 2, c1, 1, c1 * 2 * (1 - nSquared), c1 * (1 - invQ * n + nSquared) };
    }

    static BiquadStage::SecondOrder highPass (float t, float q) noexcept
    {
        const float invQ = 1 / q;
        const float n = t;
        const float nSquared = n * n;
        const float c1 = 1 / (1 + invQ * n + nSquared);
        return { c1, c1 * -2, c1, 1, c1 * 2 * (nSquared - 1), c1 * (1 - invQ * n + nSquared) };
    }

    // At Q 1/sqrt 2.
    static BiquadStage::SecondOrder allPass (float t) noexcept
    {
        const float n = 1 / t;
        const float nSquared = n * n;
        const float invQ = 1 / (juce::MathConstants<float>::sqrt2 * 0.5f);
        const float c1 = 1 / (1 + invQ * n + nSquared);
        const float b0 = c1 * (1 - n * invQ + nSquared);
        const float b1 = c1 * 2 * (1 - nSquared);
        return { b0, b1, 1, 1, b1, b0 };
    }

    static BiquadStage::FirstOrder firstOrderLowPass (float t) noexcept { return { t, t, t + 1, t - 1 }; }
    static BiquadStage::FirstOrder firstOrderHighPass (float t) noexcept { return { 1, -1, t + 1, t - 1 }; }
};
