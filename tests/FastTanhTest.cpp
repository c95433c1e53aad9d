/*
 * Checks fastTanh against std::tanh for accuracy over its curved part and for saturation at large,
 * tiny and infinite inputs.
 */
#include <gtest/gtest.h>
#include "engine/modules/FastTanh.h"

TEST (FastTanh, StaysWithinItsErrorBoundOfTheExactValue)
{
    // Dense over the curved part, then the tails and the extremes.
    double worst = 0.0;
    // Steps of 1e-5 from -12 to 12 give 2,400,001 inputs.
    for (int i = -1200000; i <= 1200000; ++i)
    {
        const float x = (float) i * 1.0e-5f;
        worst = std::max (worst, std::abs ((double) fastTanh (x) - std::tanh ((double) x)));
    }
    // The worst absolute error anywhere on that grid must stay under 4.2e-7.
    EXPECT_LT (worst, 4.2e-7);

    struct Case { float x, expected; };
    for (const auto& c : { Case { 0.0f, 0.0f }, Case { 1.0e-6f, 1.0e-6f }, Case { -3.0e-4f, -3.0e-4f }, Case { 20.0f, 1.0f },
                           Case { -1.0e30f, -1.0f }, Case { std::numeric_limits<float>::max(), 1.0f },
                           Case { std::numeric_limits<float>::infinity(), 1.0f } })
        EXPECT_NEAR (fastTanh (c.x), c.expected, 1.0e-7f) << c.x;
}
