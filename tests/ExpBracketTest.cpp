#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include "engine/modules/ExpBracket.h"

// The bracket must hold the library's exp for every argument it is used for: a float in every
// run of 37 over the whole range (about 30 million), the ends included, each checked.
TEST (ExpBracket, HoldsTheLibraryExponentialOverItsWholeRange)
{
    const auto bitsOf = [] (float x) { std::uint32_t b; std::memcpy (&b, &x, sizeof (b)); return b; };
    int outside = 0;
    float widest = 0.0f;
    const auto check = [&] (std::uint32_t bits)
    {
        float x;
        std::memcpy (&x, &bits, sizeof (x));
        const float e = std::exp (x);
        const auto bracket = ExpBracket::of (x);
        if (! (bracket.below <= e && e <= bracket.above) && outside++ < 3)
            ADD_FAILURE() << "exp (" << x << ") = " << e << " outside " << bracket.below << " .. " << bracket.above;
        widest = std::max (widest, (bracket.above - bracket.below) / e);
    };
    const std::uint32_t last = bitsOf (ExpBracket::maxArgument);
    for (std::uint64_t bits = bitsOf (0.0f); bits <= last; bits += 37)
        check ((std::uint32_t) bits);
    check (last);
    EXPECT_EQ (outside, 0);
    // Narrow enough that it leaves few decisions open.
    EXPECT_LT (widest, 2.5e-6f);
}
