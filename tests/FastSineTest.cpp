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
