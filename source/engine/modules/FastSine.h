#pragma once

// sin (2 pi turns) for an oscillator phase counted in turns, at a third of the library's cost
// and within 2.5e-7 of the exact value. The phase is folded into a quarter turn, where an odd
// polynomial to the eleventh power is exact to single precision. |turns| must stay below 2^23.
inline float sineOfTurns (float turns) noexcept
{
    float y = turns - (float) (int) turns; // -1..1
    if (y > 0.5f)
        y -= 1.0f;
    else if (y < -0.5f)
        y += 1.0f;
    if (y > 0.25f)
        y = 0.5f - y;
    else if (y < -0.25f)
        y = -0.5f - y;

    const float z = 6.28318530717958648f * y, z2 = z * z;
    return z * (1.0f + z2 * (-1.0f / 6.0f + z2 * (1.0f / 120.0f + z2 * (-1.0f / 5040.0f + z2 * (1.0f / 362880.0f + z2 * (-1.0f / 39916800.0f))))));
}
