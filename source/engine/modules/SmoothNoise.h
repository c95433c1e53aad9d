#pragma once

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

    // Draws one value from random on every call.
    float next (RuntimeRandom& random) noexcept;
};
