#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <gtest/gtest.h>

// The knee band's bounds rest on the library's single-precision exponential being within an ulp
// (a relative 2^-23) of the exact value wherever it is finite, and infinite from 89 on: checked
// on every 37th float from 0 to the largest finite result.
TEST (CompressorKneeBand, LibraryExponentialIsWithinAnUlp)
{
    const auto bitsOf = [] (float x) { std::uint32_t b; std::memcpy (&b, &x, sizeof (b)); return b; };
    const std::uint32_t last = bitsOf (std::log (std::numeric_limits<float>::max()));
    int outside = 0;
    for (std::uint64_t bits = bitsOf (0.0f); bits <= last; bits += 37)
    {
        float x;
        const auto b = (std::uint32_t) bits;
        std::memcpy (&x, &b, sizeof (x));
        const double exact = std::exp ((double) x), library = (double) std::exp (x);
        if (! (std::abs (library - exact) <= exact * 0x1p-23) && outside++ < 3)
            ADD_FAILURE() << "exp (" << x << ") = " << library << ", exactly " << exact;
    }
    EXPECT_EQ (outside, 0);
    EXPECT_TRUE (std::isinf (std::exp (89.0f)));
}
