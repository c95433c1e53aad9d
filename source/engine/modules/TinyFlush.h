#pragma once

#include <cmath>

// The reverb's recursions end in true silence: magnitudes below 1e-37 become 0 rather than
// decaying on through tiny numbers.
inline float flushTiny (float x) noexcept
{
    return std::abs (x) < 1.0e-37f ? 0.0f : x;
}
