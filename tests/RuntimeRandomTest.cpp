/*
 * Checks RuntimeRandom. Equal seeds give equal streams. A million draws reach both 0 and maxValue,
 * with a mean near the middle. Unseeded instances start alike without sharing state. nextUnit is
 * next divided by 32767.
 */
#include <gtest/gtest.h>
#include "engine/modules/RuntimeRandom.h"

TEST (RuntimeRandom, DrawsCoverTheRangeAndRepeatWithTheSeed)
{
    RuntimeRandom a, b;
    a.seed (1234);
    b.seed (1234);
    int lowest = RuntimeRandom::maxValue, highest = 0;
    double sum = 0.0;
    // 2^20 = 1048576 draws, enough to hit both ends of the range.
    const int n = 1 << 20;
    for (int i = 0; i < n; ++i)
    {
        const int r = a.next();
        ASSERT_EQ (r, b.next());
        lowest = std::min (lowest, r);
        highest = std::max (highest, r);
        sum += r;
    }
    EXPECT_EQ (lowest, 0);
    EXPECT_EQ (highest, RuntimeRandom::maxValue);
    EXPECT_NEAR (sum / n, RuntimeRandom::maxValue / 2.0, 30.0);

    // Unseeded instances start alike, and drawing from one never moves another.
    RuntimeRandom c, d;
    const int first = c.next();
    c.next();
    EXPECT_EQ (d.next(), first);
    RuntimeRandom e;
    e.seed (99);
    EXPECT_NE (e.next(), first);
    EXPECT_FLOAT_EQ (RuntimeRandom().nextUnit(), (float) RuntimeRandom().next() / 32767.0f);
}
