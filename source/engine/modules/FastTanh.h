#pragma once

#include <cmath>
#include <juce_core/juce_core.h>

// tanh in single precision at a quarter of the C library's cost, within 4.2e-7 of the exact
// value everywhere: a rational fit that is 1 (or -1) from |x| = 7.9 up, so any finite input,
// however large, gives a finite result. Tiny inputs return themselves, as tanh does in float.
// Loops over it vectorise: built without floating-point traps, the compiler may work out every
// arm and select. Always inlined: in a per-sample recurrence a call would spill every live
// register around it.
forcedinline float fastTanh (float x) noexcept
{
    const float magnitude = std::abs (x);
    if (magnitude < 0.0004f)
        return x;
    if (magnitude >= 7.90531110763549805f)
        return x > 0.0f ? 1.0f : -1.0f;
    // Both polynomials in x^2 by Estrin's scheme: short dependency chains that overlap. Where a
    // vectorised loop works it out for a value it does not pick (an overflowing square
    // included), the result goes unused.
    const float t = x * x, t2 = t * t, t4 = t2 * t2;
    const float p = (4.89352455891786e-03f + 6.37261928875436e-04f * t)
                  + t2 * (1.48572235717979e-05f + 5.12229709037114e-08f * t)
                  + t4 * ((-8.60467152213735e-11f + 2.00018790482477e-13f * t) + t2 * -2.76076847742355e-16f);
    const float q = (4.89352518554385e-03f + 2.26843463243900e-03f * t) + t2 * (1.18534705686654e-04f + 1.19825839466702e-06f * t);
    return p * x / q;
}
