#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include "engine/modules/FastSine.h"

TEST (FastSine, StaysWithinItsErrorBoundOfTheExactValue)
{
    double worst = 0.0;
    for (int i = -2000000; i <= 2000000; ++i)
    {
        const float x = (float) i * 5.0e-5f;
        worst = std::max (worst, std::abs ((double) fastSine (x) - std::sin ((double) x)));
    }
    EXPECT_LT (worst, 3.0e-7);
    EXPECT_EQ (fastSine (0.0f), 0.0f);
}

// Loops that know their phase lies in -pi/2..pi/2 take the polynomial alone; there it must be
// fastSine bit for bit: every float just below pi/2, where folding would start, and a geometric
// sweep down to the smallest magnitudes, both signs.
TEST (FastSine, UnfoldedEqualsFastSineWithinAQuarterTurn)
{
    constexpr float halfPi = 1.57079632679489661923f;
    auto same = [] (float x) { return fastSineUnfolded (x) == fastSine (x) && fastSineUnfolded (-x) == fastSine (-x); };
    float x = halfPi;
    for (int i = 0; i < 200000; ++i, x = std::nextafter (x, 0.0f))
        ASSERT_TRUE (same (x)) << x;
    for (x = halfPi; x > 1.0e-37f; x *= 0.9999f)
        ASSERT_TRUE (same (x)) << x;
    EXPECT_TRUE (same (0.0f));
}

// The fold by min and max must pick what comparing with pi/2 picks: a stride through all float
// bit patterns whose whole turns fit an int, and every float near the places where the fold
// changes, against the fold written with branches.
TEST (FastSine, BranchFreeFoldPicksAsComparingWithAQuarterTurnWould)
{
    constexpr float pi = 3.14159265358979323846f, halfPi = 1.57079632679489661923f;
    auto withBranches = [] (float x)
    {
        const float scaled = x * 0.15915494309189533577f;
        const float turns = (float) (int) (scaled + (scaled >= 0.0f ? 0.5f : -0.5f));
        x = (x - turns * 6.28125f) - turns * 1.9353071795864769253e-3f;
        if (x > halfPi)
            x = pi - x;
        else if (x < -halfPi)
            x = -pi - x;
        return fastSineUnfolded (x);
    };
    auto same = [&] (float x)
    {
        const float a = fastSine (x), b = withBranches (x);
        return std::memcmp (&a, &b, sizeof (float)) == 0;
    };
    for (std::uint64_t bits = 0; bits < (1ull << 32); bits += 4099)
    {
        const auto u = (std::uint32_t) bits;
        float x;
        std::memcpy (&x, &u, sizeof (x));
        if (std::abs (x) < 1.0e9f)
        {
            ASSERT_TRUE (same (x)) << x;
        }
    }
    for (const float edge : { halfPi, -halfPi, pi, -pi, 2.0f * pi })
    {
        float up = edge, down = edge;
        for (int i = 0; i < 20000; ++i, up = std::nextafter (up, 100.0f), down = std::nextafter (down, -100.0f))
            ASSERT_TRUE (same (up) && same (down)) << up << " " << down;
    }
}
