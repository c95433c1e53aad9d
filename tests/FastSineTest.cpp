#include <gtest/gtest.h>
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
