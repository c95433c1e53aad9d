#pragma once

#include <limits>

// Settles the knee search's decisions for one inverse ratio without an exponential.
//
// A step decides whether r > k u / (exp ((u - t) k) (t k + 1) - 1) for threshold gain t, knee
// top gain u = c t (c = 10^0.1 up to the rounding of the two powers) and curvature k. Exactly,
// the right side is g (s) = c s / (exp ((c - 1) s) (1 + s) - 1) of s = t k alone, and g falls as
// s or c rises. In float, each operation's rounding and the library exponential's error (at most
// an ulp) keep the computed test within a factor of g that this class bounds from s and c. So
// for each inverse ratio there are products s = t k small enough that the computed test is
// surely at least r (the step keeps lo = k), and products large enough that it is surely below
// r (the step takes hi = k); only a thin band around the root of g (s) = r, and products too
// small to tell, are left to the exponential. The bounds are worked out in double precision once
// per inverse ratio, with margins for that precision too.
class CompressorKneeBand
{
public:
    // The knee search: geometric bisection of the curvature from first between lowest and
    // highest, steps times.
    static constexpr float first = 5.0f, lowest = 0.1f, highest = 10000.0f;
    static constexpr int steps = 15;

    // Works out the bounds for inverse ratio r (a repeat of the last r does nothing). An r the
    // bounds cannot be worked out for leaves every decision open.
    void setInverseRatio (float r) noexcept;

    // The knee curvatures of count searches for threshold gains t and knee top gains u, all at
    // the inverse ratio last set; open[w] is set to 1 for a search with a decision left open
    // (its knee[w] then means nothing) and left alone otherwise.
    // count is at most maxCount.
    void search (const float* t, const float* u, float* knee, int* open, int count) const noexcept;

    static constexpr int maxCount = 64;

    // Whether (t, u) is a pair the bounds hold for: t in a sane range and u / t near 10^0.1.
    bool admits (float t, float u) const noexcept;

    float inverseRatio() const noexcept { return ratio; }

    enum class Settled { keeps, takes, open };
    // How the bounds settle the step at curvature k for threshold gain t, for an admitted pair.
    Settled decide (float t, float k) const noexcept;

private:
    struct Bounds
    {
        // A step whose float product t k lies in keepFrom..keepTo keeps lo = k; one at or above
        // takeFrom takes hi = k. Without products that surely keep, keepFrom and keepTo are
        // minus infinity.
        float keepFrom, keepTo, takeFrom;
    };
    static Bounds boundsFor (double r) noexcept;

    float ratio = -1.0f;
    Bounds bounds { -std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                    std::numeric_limits<float>::infinity() };
};
