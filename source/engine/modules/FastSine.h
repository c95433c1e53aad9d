#pragma once

#include <algorithm>
#include <cmath>

// fastSine's odd polynomial to the 11th power, for x in -pi/2..pi/2: there fastSine has nothing
// to fold and gives the same result, so loops that know their phase lies there skip the folding.
inline float fastSineUnfolded (float x) noexcept
{
    const float x2 = x * x;
    float p = -2.5052108385441718775e-8f;
    p = p * x2 + 2.7557319223985890653e-6f;
    p = p * x2 - 1.9841269841269841270e-4f;
    p = p * x2 + 8.3333333333333333333e-3f;
    p = p * x2 - 1.6666666666666666667e-1f;
    return x + x * x2 * p;
}

// sin in single precision for the modulation oscillators, within 3e-7 of the exact value for
// any phase in -100..100 radians, at a fraction of the C library's cost: the phase is folded into
// -pi/2..pi/2 and an odd polynomial to the 11th power finishes it.
inline float fastSine (float x) noexcept
{
    constexpr float pi = 3.14159265358979323846f;
    // 2 pi in two parts, the first exact in few bits, so taking whole turns off loses nothing.
    constexpr float twoPiHigh = 6.28125f, twoPiLow = 1.9353071795864769253e-3f;
    // Whole turns by truncation, rounded half away from zero: nearbyint would go through the
    // floating-point environment on every call.
    const float scaled = x * 0.15915494309189533577f;
    const float turns = (float) (int) (scaled + (scaled >= 0.0f ? 0.5f : -0.5f));
    x = (x - turns * twoPiHigh) - turns * twoPiLow;
    // Folded into -pi/2..pi/2 without branches, so loops over it vectorise: pi - x falls below x
    // exactly when x is above pi/2 (rounding keeps the order), and -pi - x rises above x exactly
    // when x is below -pi/2.
    return fastSineUnfolded (std::max (std::min (x, pi - x), -pi - x));
}
