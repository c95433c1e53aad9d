#include <gtest/gtest.h>
#include <cmath>
#include "engine/modules/FastSine.h"

TEST (FastSine, StaysWithinItsErrorBoundOverManyTurns)
{
    double worst = 0.0;
    for (int i = -3000000; i <= 3000000; ++i)
    {
        const float turns = (float) i * 1.0e-6f * 3.7f;
        worst = std::max (worst, std::abs ((double) sineOfTurns (turns) - std::sin (6.283185307179586 * (double) turns)));
    }
    EXPECT_LT (worst, 2.5e-7);

    struct Case { float turns, expected; };
    for (const auto& c : { Case { 0.0f, 0.0f }, Case { 0.25f, 1.0f }, Case { 0.5f, 0.0f }, Case { 0.75f, -1.0f }, Case { 1.0f, 0.0f },
                           Case { -0.25f, -1.0f }, Case { 1000.25f, 1.0f } })
        EXPECT_NEAR (sineOfTurns (c.turns), c.expected, 2.5e-7f) << c.turns;
}
