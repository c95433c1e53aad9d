#pragma once

#include <algorithm>
#include <cmath>

// tanh in single precision at a quarter of the C library's cost, within 4.2e-7 of the exact
// value everywhere: a rational fit that is 1 (or -1) from |x| = 7.9 up, so any finite input,
// however large, gives a finite result. Tiny inputs return themselves, as tanh does in float.
inline float fastTanh (float x) noexcept
{
    if (std::abs (x) < 0.0004f)
        return x;
    x = std::clamp (x, -7.90531110763549805f, 7.90531110763549805f);
    const float x2 = x * x;
    float p = -2.76076847742355e-16f;
    p = p * x2 + 2.00018790482477e-13f;
    p = p * x2 - 8.60467152213735e-11f;
    p = p * x2 + 5.12229709037114e-08f;
    p = p * x2 + 1.48572235717979e-05f;
    p = p * x2 + 6.37261928875436e-04f;
    p = p * x2 + 4.89352455891786e-03f;
    float q = 1.19825839466702e-06f;
    q = q * x2 + 1.18534705686654e-04f;
    q = q * x2 + 2.26843463243900e-03f;
    q = q * x2 + 4.89352518554385e-03f;
    return p * x / q;
}
