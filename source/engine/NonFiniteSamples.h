#pragma once

#include <cmath>

// Replaces every NaN and infinity in the samples by 0, leaving the finite ones as they are.
// Written as a select on every sample, not a conditional store, so that it vectorises.
inline void zeroNonFinite (float* data, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        data[i] = std::isfinite (data[i]) ? data[i] : 0.0f;
}
