#pragma once

#include <algorithm>
#include "RuntimeRandom.h"

// Stepped random noise whose steps come at increment x sample rate per second, each step
// smoothed by a two-sample polynomial correction. From an increment of 0.5 upward the output is
// the raw draw; between 0.25 and 0.5 the two blend.
struct SmoothNoise
{
    float phase = 0.0f;     // 0..1 within the current step
    float value = 0.0f;     // the held random value
    float offset = 0.0f;    // the smoothed output base
    float increment = 0.0f; // steps per sample, 0..1
    float sampleRate = 44100.0f;
    float samplePeriod = 1.0f / 44100.0f;

    void prepare (float rate, float startIncrement) noexcept
    {
        *this = { 0.0f, 0.0f, 0.0f, startIncrement, rate, 1.0f / rate };
    }

    // Steps per second, held to one step per sample at most.
    void setStepRate (float hertz) noexcept { increment = std::clamp (hertz * samplePeriod, 0.0f, 1.0f); }

    // Draws one value from random on every call.
    float next (RuntimeRandom& random) noexcept
    {
        const float n = 2.0f * random.nextUnit() - 1.0f;
        phase += increment;
        float correction = 0.0f;

        if (phase >= 1.0f)
        {
            phase -= 1.0f;
            const float step = n - value;
            value = n;
            // Where the step fell between the two samples, as a fraction of one sample's advance.
            const float t = phase / increment;
            offset += 0.5f * t * t * step;
            correction = -0.5f * (1.0f - t) * (1.0f - t) * step;
        }

        const float out = offset + (n - offset) * std::clamp ((increment - 0.25f) * 4.0f, 0.0f, 1.0f);
        offset = value + correction;
        return out;
    }
};
