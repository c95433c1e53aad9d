#include "CompressorKneeBand.h"
#include <algorithm>
#include <cmath>

namespace
{
// The relative rounding of one float operation, and the library exponential's error at most.
constexpr double unit = 0x1p-24, expError = 0x1p-23;
// The margin for the double-precision evaluation of the bounds themselves.
constexpr double slack = 1.0e-12;
// Beyond this exponent expf gives infinity, the test 0, and every step takes hi = k.
constexpr double overflowingExponent = 89.0;

const double kneeRatio = std::pow (10.0, 0.1);
// u / t is admitted when fl (t lowRatio) <= u <= fl (t highRatio), so exactly it lies in
// lowestRatio..highestRatio. The two powers put it within 4.4e-7 of 10^0.1 for every threshold
// from -60 to 0 dB.
const float lowRatio = (float) (kneeRatio * (1.0 - 6.0e-7)), highRatio = (float) (kneeRatio * (1.0 + 6.0e-7));
const double lowestRatio = lowRatio * (1.0 - unit), highestRatio = highRatio * (1.0 + unit);
constexpr float lowestThreshold = 1.0e-6f, highestThreshold = 16.0f;

// exp ((c - 1) s) (1 + s) - 1 and the exact test g (s) for u / t = c.
double denominator (double s, double c) noexcept { return std::expm1 ((c - 1.0) * s) * (1.0 + s) + s; }
double exactTest (double s, double c) noexcept { return c * s / denominator (s, c); }

// The computed test is the exact one times (1 + d7) (1 + d8) / ((1 + d6) (1 + P q / (P - 1)))
// with |d| <= unit for the roundings of k u, the division and the last subtraction,
// P = exp ((c - 1) s) (1 + s), and q the relative error of fl (e fl (fl (t k) + 1)) against P:
// at most (exp ((c - 1) s unit) (1 + expError)) (1 + unit s / (1 + s)) (1 + unit)^2 - 1, from the
// exponent's rounding, the exponential, the product t k, the sum and the product. Over products
// sa..sb, P q / (P - 1) is at most:
double spread (double sa, double sb) noexcept
{
    const double q = std::exp ((highestRatio - 1.0) * sb * (1.0 + unit) * unit) * (1.0 + expError)
                         * (1.0 + unit * sb / (1.0 + sb)) * (1.0 + unit) * (1.0 + unit)
                     - 1.0;
    return q * (1.0 + 1.0 / denominator (sa, lowestRatio));
}

// Whether every computed test for a product in sa..sb is at least r.
bool surelyKeeps (double sa, double sb, double r) noexcept
{
    const double e = spread (sa, sb);
    return exactTest (sb, highestRatio) * (1.0 - unit) * (1.0 - unit) / ((1.0 + unit) * (1.0 + e)) * (1.0 - slack) >= r;
}

// Whether every computed test for a product in sa..sb is below r.
bool surelyTakes (double sa, double sb, double r) noexcept
{
    const double e = spread (sa, sb);
    return e < 0.5 && exactTest (sa, lowestRatio) * (1.0 + unit) * (1.0 + unit) / ((1.0 - unit) * (1.0 - e)) * (1.0 + slack) < r;
}

// The float nearest x on the side given, for comparing a float product with x.
float floatAtMost (double x) noexcept
{
    const float f = (float) x;
    return (double) f <= x ? f : std::nextafter (f, -std::numeric_limits<float>::infinity());
}
float floatAtLeast (double x) noexcept
{
    const float f = (float) x;
    return (double) f >= x ? f : std::nextafter (f, std::numeric_limits<float>::infinity());
}

// Narrows the margin between one where pass fails and one where it holds; gives the last that holds.
template <typename Pass>
double boundary (double failing, double passing, Pass&& pass) noexcept
{
    for (int i = 0; i < 40; ++i)
    {
        const double mid = 0.5 * (failing + passing);
        (pass (mid) ? passing : failing) = mid;
    }
    return passing;
}
} // namespace

CompressorKneeBand::Bounds CompressorKneeBand::boundsFor (double r) noexcept
{
    const Bounds none { -std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                        std::numeric_limits<float>::infinity() };
    if (! (r > 0.0 && r < 1.0e30))
        return none;

    // The root of g (s) = r (none when r >= 1: g stays below 1), by bisection on log s.
    double root = 0.0;
    if (r < 1.0)
    {
        double below = 1.0e-12, above = 1.0e7;
        for (int i = 0; i < 80; ++i)
        {
            const double mid = std::sqrt (below * above);
            (exactTest (mid, kneeRatio) > r ? below : above) = mid;
        }
        root = below;
    }

    // Products at or above takeFrom: the narrowest margin above the root that passes, then
    // every doubling up to where the exponential overflows, each checked.
    const double start = std::max (root, 1.0e-12);
    double margin = 1.0e-9;
    while (margin < 1.0e22 && ! surelyTakes (start * (1.0 + margin), 2.0 * start * (1.0 + margin), r))
        margin *= 2.0;
    if (! (margin < 1.0e22))
        return none;
    margin = boundary (margin * 0.5, margin, [&] (double m) { return surelyTakes (start * (1.0 + m), 2.0 * start * (1.0 + m), r); });
    const double takeFrom = start * (1.0 + margin);
    for (double s = takeFrom; (lowestRatio - 1.0) * s * (1.0 - unit) < overflowingExponent; s *= 2.0)
        if (! surelyTakes (s, 2.0 * s, r))
            return none;

    // Products up to keepTo: the narrowest margin below the root that passes, then halvings
    // down to where rounding could turn the decision.
    Bounds b { none.keepFrom, none.keepTo, floatAtLeast (takeFrom * (1.0 + unit)) };
    if (root > 0.0)
    {
        margin = 1.0e-9;
        while (margin < 0.5 && ! surelyKeeps (0.5 * root * (1.0 - margin), root * (1.0 - margin), r))
            margin *= 2.0;
        if (margin < 0.5)
        {
            margin = boundary (margin * 0.5, margin, [&] (double m) { return surelyKeeps (0.5 * root * (1.0 - m), root * (1.0 - m), r); });
            const double keepTo = root * (1.0 - margin);
            double keepFrom = keepTo;
            while (keepFrom > 1.0e-30 && surelyKeeps (0.5 * keepFrom, keepFrom, r))
                keepFrom *= 0.5;
            if (keepFrom < keepTo)
            {
                b.keepFrom = floatAtLeast (keepFrom * (1.0 + unit));
                b.keepTo = floatAtMost (keepTo * (1.0 - unit));
            }
        }
    }
    return b;
}

void CompressorKneeBand::setInverseRatio (float r) noexcept
{
    if (r == ratio)
        return;
    ratio = r;
    bounds = boundsFor ((double) r);
}

bool CompressorKneeBand::admits (float t, float u) const noexcept
{
    return (t >= lowestThreshold) & (t <= highestThreshold) & (u >= t * lowRatio) & (u <= t * highRatio);
}

CompressorKneeBand::Settled CompressorKneeBand::decide (float t, float k) const noexcept
{
    const float s = t * k;
    if (s >= bounds.takeFrom)
        return Settled::takes;
    return s >= bounds.keepFrom && s <= bounds.keepTo ? Settled::keeps : Settled::open;
}

void CompressorKneeBand::search (const float* t, const float* u, float* knee, int* open, int count) const noexcept
{
    // The float product t k rises with t, so when the least and the largest t of the searches
    // settle a step alike, every t between them settles it so too: the steps they share are
    // taken once.
    float least = t[0], largest = t[0];
    for (int w = 1; w < count; ++w)
    {
        least = std::min (least, t[w]);
        largest = std::max (largest, t[w]);
    }
    float shared = first, sharedLo = lowest, sharedHi = highest;
    int step = 0;
    for (; step < steps; ++step)
    {
        const auto d = decide (least, shared);
        if (d == Settled::open || d != decide (largest, shared))
            break;
        (d == Settled::takes ? sharedHi : sharedLo) = shared;
        shared = std::sqrt (sharedHi * sharedLo);
    }

    // The other steps one by one over all searches, on local copies so the loops vectorise. A
    // step that takes has a product at or above takeFrom and is sure; one that keeps is open when
    // its product lies above keepTo or below keepFrom. The curvatures kept rise from step to
    // step, each becoming lo, so the largest kept product is t times the last lo (t k rounds
    // monotonically in k), and the least product of all tells whether any lay below keepFrom.
    const Bounds b = bounds;
    float tl[maxCount], k[maxCount], lo[maxCount], hi[maxCount], smallest[maxCount];
    for (int w = 0; w < count; ++w)
    {
        tl[w] = t[w];
        k[w] = shared;
        lo[w] = sharedLo;
        hi[w] = sharedHi;
        smallest[w] = std::numeric_limits<float>::infinity();
    }
    for (; step < steps; ++step)
        for (int w = 0; w < count; ++w)
        {
            const float kw = k[w], s = tl[w] * kw;
            const bool takes = s >= b.takeFrom;
            const float h = takes ? kw : hi[w], l = takes ? lo[w] : kw;
            smallest[w] = std::min (smallest[w], s);
            hi[w] = h;
            lo[w] = l;
            k[w] = std::sqrt (h * l);
        }
    for (int w = 0; w < count; ++w)
    {
        knee[w] = k[w];
        const bool keptAbove = (lo[w] > lowest) & (tl[w] * lo[w] > b.keepTo);
        open[w] |= (keptAbove | (smallest[w] < b.keepFrom) | ! admits (t[w], u[w])) ? 1 : 0;
    }
}
