#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include "ModuleFrame.h"

// The gain of a volume knob, dB <= -60.1 ? 0 : decibelsToGain (dB), as a module works it for
// every frame while the volume glides, at a fraction of the library's powf cost.
// decibelsToGain rounds 10^y, y = dB * 0.05f, from powf, which works 10^y in double and rounds
// that to float. Here 10^y = 2^u, u = y log2 10 in double, is 2^round(u) times a degree-9
// Taylor polynomial of 2^r, |r| <= 1/2: within 1e-11 of 10^y. The library's double lies within
// 2e-9 of 10^y for -3.25 <= y <= 0 (its logarithm of 10 within 2.2e-10, which the exponent
// scales by at most 10.8 ln 2, and its exponential within 1e-10), and, checked on every float
// of that range, its powf is the float the band rule gives below wherever that rule decides.
// Rounding is monotonic, so when the values 2^-28 (3.7e-9) below and above the estimate round
// to the same float, the library's double, which lies between them, rounds to it as well. Where
// a float rounding boundary falls in that band (about 3 values in 100) or y is out of range, the
// library decides.
namespace VolumeGain
{
constexpr float bottom = -60.1f;

inline float ofLibrary (float dB) noexcept { return dB <= bottom ? 0.0f : decibelsToGain (dB); }

// 10^y from just below and from just above, rounded to float. Plain arithmetic, so a loop over
// it vectorises; out of range the two mean nothing.
inline void powerBounds (float y, float& below, float& above) noexcept
{
    const double u = (double) y * 3.321928094887362348;
    // The nearest integer k with the low bits of the sum holding it, then 2^k by its exponent bits.
    const double shifted = u + 0x1.8p52;
    const double k = shifted - 0x1.8p52;
    const double x = (u - k) * 0.6931471805599453094;
    double p = 1.0 / 362880.0;
    p = p * x + 1.0 / 40320.0;
    p = p * x + 1.0 / 5040.0;
    p = p * x + 1.0 / 720.0;
    p = p * x + 1.0 / 120.0;
    p = p * x + 1.0 / 24.0;
    p = p * x + 1.0 / 6.0;
    p = p * x + 0.5;
    p = p * x + 1.0;
    p = p * x + 1.0;
    std::int64_t bits;
    std::memcpy (&bits, &shifted, sizeof (bits));
    bits = (bits - 0x4338000000000000LL + 1023) << 52;
    double scale;
    std::memcpy (&scale, &bits, sizeof (scale));
    const double estimate = p * scale;
    constexpr double band = 0x1p-28;
    below = (float) (estimate - estimate * band);
    above = (float) (estimate + estimate * band);
}

inline bool powerInRange (float y) noexcept { return y >= -3.25f && y <= 0.0f; }

// std::pow (10.0f, y).
inline float power (float y) noexcept
{
    float below = 0.0f, above = 0.0f;
    powerBounds (y, below, above);
    return powerInRange (y) && below == above ? below : std::pow (10.0f, y);
}

// ofLibrary (dB[i]) for count values into out (which may be dB itself): the estimates and their
// decisions in a loop that vectorises, then the library for the few values left undecided.
inline void fill (const float* dB, float* out, int count) noexcept
{
    constexpr int chunk = 64;
    float in[chunk], above[chunk];
    int decided[chunk];
    for (int first = 0; first < count; first += chunk)
    {
        const int n = std::min (chunk, count - first);
        float* const below = out + first;
        std::copy (dB + first, dB + first + n, in);
        for (int i = 0; i < n; ++i)
        {
            const float y = in[i] * 0.05f;
            powerBounds (y, below[i], above[i]);
            decided[i] = (in[i] > bottom) & powerInRange (y) & (below[i] == above[i]);
        }
        for (int i = 0; i < n; ++i)
            if (! decided[i])
                below[i] = ofLibrary (in[i]);
    }
}
} // namespace VolumeGain
