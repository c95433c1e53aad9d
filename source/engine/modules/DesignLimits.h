#pragma once

#include <algorithm>

// Filter designs stay below 0.45 of the sample rate: above that the bilinear designs warp
// towards Nyquist and a fixed design frequency (kHz-range band edges at low rates) would fold.
inline float belowDesignCeiling (float frequency, double sampleRate) noexcept
{
    return std::min (frequency, (float) (0.45 * sampleRate));
}
