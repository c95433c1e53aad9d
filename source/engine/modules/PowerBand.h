#pragma once

#include <cstdint>
#include <cstring>

// The floats glibc's powf and expf give, decided without the library where that is provably the
// same float. Both work their result in double and round that to float; before that rounding
// the double lies within 2e-9 of the exact value for the arguments below (powf: its logarithm
// within 1.83 2^-33 relative, scaled by at most |y log2 x| ln 2, plus its exponential's
// 1.69 2^-34; expf: 1.69 2^-34 plus the rounding of its reduction). Here the exact value is
// estimated in double, within 6e-11, and widened by 2^-28 (3.7e-9) each way: when both ends
// round to one float, the library's double, which lies between them, rounds to it as well,
// since rounding is monotonic. Where a float rounding boundary falls inside (a few values in
// 100) or an argument is out of range, the library decides. Plain arithmetic throughout, so
// loops over it vectorise.
namespace PowerBand
{
constexpr double log2Of10 = 3.321928094887362348, log2OfE = 1.442695040888963407;

// The arguments each estimate is proven for: every float in range was checked against the
// library (both its FMA and its SSE2 variant), and the tests check every 97th.
inline bool tenInRange (float y) noexcept { return (y >= -3.25f) & (y <= 0.125f); }
inline bool expInRange (float x) noexcept { return (x >= -4.0f) & (x <= 0.0f); }

// 2^u for |u| well inside the double exponent range: 2^round(u) times 2^r, |r| <= 1/2, from a
// degree-7 polynomial near the minimax one (within 5.6e-11), evaluated in pairs so its chain
// of dependent steps stays short.
inline double twoToThe (double u) noexcept
{
    // The nearest integer k with the low bits of the sum holding it, then 2^k by its exponent bits.
    const double shifted = u + 0x1.8p52;
    const double r = u - (shifted - 0x1.8p52);
    const double r2 = r * r, r4 = r2 * r2;
    const double low = (0x1.ffffffffa7135p-1 + 0x1.62e42fef9cc69p-1 * r) + r2 * (0x1.ebfbe0aa03df1p-3 + 0x1.c6b08da70cce1p-5 * r);
    const double high = (0x1.3b29d8bb0b90ep-7 + 0x1.5d87759835408p-10 * r) + r2 * (0x1.446c79efd92p-13 + 0x1.00c0e4e12ap-16 * r);
    const double p = low + r4 * high;
    std::uint64_t bits;
    std::memcpy (&bits, &shifted, sizeof (bits));
    bits = (bits - 0x4338000000000000ULL + 1023) << 52;
    double scale;
    std::memcpy (&scale, &bits, sizeof (scale));
    return p * scale;
}

// The floats the values 2^-28 (or the band given) below and above an estimate round to.
inline void around (double estimate, float& below, float& above, double band = 0x1p-28) noexcept
{
    below = (float) (estimate - estimate * band);
    above = (float) (estimate + estimate * band);
}

// powf (10, y) from just below and from just above; out of range they mean nothing.
inline void tenToThe (float y, float& below, float& above) noexcept
{
    around (twoToThe ((double) y * log2Of10), below, above);
}

// powf (10, z) from just below and from just above, given the estimate of 10^y for a y near
// z - 1/10 (as a threshold's gain is to its knee top's): 10^z = 10^y 10^(1/10) 10^d for
// d = z - y - 1/10, and 10^d is 1 + d ln 10 to within 2.7e-12 while |d| <= 1e-6. Gives whether
// d is that small; if not, or z is out of range, below and above mean nothing.
inline bool tenToTheNext (double tenToTheY, float y, float z, float& below, float& above) noexcept
{
    constexpr double tenToTheTenth = 1.2589254117941673, ln10 = 2.302585092994045684;
    const double d = ((double) z - (double) y) - 0.1;
    around (tenToTheY * tenToTheTenth * (1.0 + d * ln10), below, above);
    return (d >= -1.0e-6) & (d <= 1.0e-6);
}

// expf (x) from just below and from just above; out of range they mean nothing.
inline void exponential (float x, float& below, float& above) noexcept
{
    around (twoToThe ((double) x * log2OfE), below, above);
}

// powf (r, p) for r = 1 / l, where l = powf (10, y) is a float in range, u = y log2 10 and
// estimate = twoToThe (u), from just below and from just above. Exactly, log2 r is
// -u - log2 (l / 2^u) + log2 (r l), and both l / 2^u and r l lie within 2^-23 of 1, where
// log2 (1 + d) is d log2 e to within d^2. So p log2 r comes within 1.2e-11 (for |p| <= 1)
// without a logarithm, and powf's exponent |p log2 r| stays below 11. p's own float is used.
inline void powerOfReciprocal (double u, double estimate, float l, float r, float p, float& below, float& above) noexcept
{
    const double rl = (double) r * (double) l - 1.0, lOverTwoToU = ((double) l - estimate) * (double) r;
    around (twoToThe ((double) p * (-u + (rl - lOverTwoToU) * log2OfE)), below, above);
}

// log2 x for a positive normal float x, within 7e-13: x = m 2^e with m in [sqrt (1/2), sqrt (2)),
// and log2 m = 2 atanh (z) log2 e for z = (m - 1) / (m + 1), |z| < 0.1716, from the series
// of atanh up to z^13 (the rest is below 4.5e-13).
inline double logTwoOf (float x) noexcept
{
    std::uint32_t bits;
    std::memcpy (&bits, &x, sizeof (bits));
    // The exponent counted from the float just below sqrt (1/2), so that m falls in the range.
    const std::uint32_t fromHalfRoot = bits - 0x3f3504f3u;
    const auto e = (std::int32_t) fromHalfRoot >> 23;
    const std::uint32_t mantissaBits = bits - (fromHalfRoot & 0xff800000u);
    float m;
    std::memcpy (&m, &mantissaBits, sizeof (m));
    const double z = ((double) m - 1.0) / ((double) m + 1.0), z2 = z * z, z4 = z2 * z2;
    const double low = (1.0 + z2 * (1.0 / 3.0)) + z4 * (1.0 / 5.0 + z2 * (1.0 / 7.0));
    const double high = (1.0 / 9.0 + z2 * (1.0 / 11.0)) + z4 * (1.0 / 13.0);
    return (double) e + (2.0 * log2OfE) * z * (low + (z4 * z4) * high);
}

// powf (x, y) from just below and from just above, for a positive normal float x and
// |y log2 x| <= 11 (anything else gives false, and below and above then mean nothing). Up to
// |y log2 x| <= 1, powf's own error stays below 2.5e-10 and the band narrows to 2^-31 each way,
// which leaves eight times fewer floats to the library. For the compressor's rise rates (every
// float from 0 to 2 dB down, at the exponents of 22.05 to 192 kHz) it was checked against both
// variants of the library; the tests check every 97th at 44.1, 48 and 96 kHz.
inline bool power (float x, float y, float& below, float& above) noexcept
{
    const double u = (double) y * logTwoOf (x);
    const bool small = (u >= -1.0) & (u <= 1.0);
    around (twoToThe (u), below, above, small ? 0x1p-31 : 0x1p-28);
    return (x >= 0x1p-126f) & (x <= 0x1.fffffep127f) & (u >= -11.0) & (u <= 11.0);
}

// How many of open[i] (0 or 1), i < count, are set.
inline int numOpen (const int* open, int count) noexcept
{
    int n = 0;
    for (int i = 0; i < count; ++i)
        n += open[i];
    return n;
}

// The i < count with open[i] (0 or 1) set, in order, into which; gives how many. Four at a
// time, as the loop's own counting costs more than the packing.
inline int packOpen (const int* open, int count, int* which) noexcept
{
    int numOpen = 0, i = 0;
    for (; i + 4 <= count; i += 4)
    {
        which[numOpen] = i;
        numOpen += open[i];
        which[numOpen] = i + 1;
        numOpen += open[i + 1];
        which[numOpen] = i + 2;
        numOpen += open[i + 2];
        which[numOpen] = i + 3;
        numOpen += open[i + 3];
    }
    for (; i < count; ++i)
    {
        which[numOpen] = i;
        numOpen += open[i];
    }
    return numOpen;
}

// fn (i) for each i < count (at most maxOpen) with open[i] set: the values the band left to the
// library. Those are few, so they are packed first and taken in a row, without a branch per value.
constexpr int maxOpen = 64;
template <typename Fn>
void forEachOpen (const int* open, int count, Fn&& fn) noexcept
{
    int which[maxOpen];
    const int numOpen = packOpen (open, count, which);
    for (int i = 0; i < numOpen; ++i)
        fn (which[i]);
}
} // namespace PowerBand
