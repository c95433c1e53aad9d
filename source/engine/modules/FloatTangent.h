#pragma once

#include <algorithm>
#include <cmath>

// (float) std::tan (x): the double tangent rounded to float, as a design that works in double
// and stores float takes it, at a fraction of the C library's cost where a cutoff glides and
// every sample wants a new one.
// For 0 <= x <= 1.2 a truncated Lambert continued fraction, x n(x^2) / d(x^2), lies within
// 5e-15 of the tangent (measured against long double), and the library's double within
// 2.3e-16 of it. Rounding is monotonic, so when the values 2^-40 (9e-13) below and above the
// fraction round to the same float, the library's tangent, which lies between them, rounds to
// it as well. Only where a float rounding boundary falls in that narrow band (a few values in
// 100,000) does the library decide, as it does outside that range.
namespace FloatTangent
{
inline bool inRange (double x) noexcept { return x >= 0.0 && x <= 1.2; }

// The fraction at x rounded to float from just below and from just above. Plain arithmetic, so
// a loop over it vectorises; out of range the two mean nothing.
inline void bounds (double x, float& below, float& above) noexcept
{
    const double z = x * x;
    const double n = (((z - 990.0) * z + 135135.0) * z - 4729725.0) * z + 34459425.0;
    const double d = (((45.0 * z - 13860.0) * z + 945945.0) * z - 16216200.0) * z + 34459425.0;
    const double t = x * n / d;
    constexpr double band = 0x1p-40;
    below = (float) (t - t * band);
    above = (float) (t + t * band);
}
} // namespace FloatTangent

inline float floatTangent (double x) noexcept
{
    float below = 0.0f, above = 0.0f;
    FloatTangent::bounds (x, below, above);
    return FloatTangent::inRange (x) && below == above ? below : (float) std::tan (x);
}

// floatTangent (x[i]) for count values into out: the fractions in a loop that vectorises, then
// the library for the few values they leave undecided.
inline void floatTangents (const double* x, float* out, int count) noexcept
{
    constexpr int chunk = 64;
    float above[chunk];
    for (int first = 0; first < count; first += chunk)
    {
        const int n = std::min (chunk, count - first);
        for (int i = 0; i < n; ++i)
            FloatTangent::bounds (x[first + i], out[first + i], above[i]);
        for (int i = 0; i < n; ++i)
            if (! (FloatTangent::inRange (x[first + i]) && out[first + i] == above[i]))
                out[first + i] = (float) std::tan (x[first + i]);
    }
}
