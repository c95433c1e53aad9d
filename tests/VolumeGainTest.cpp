#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>
#include <gtest/gtest.h>
#include "engine/modules/VolumeGain.h"

namespace
{
bool sameBits (float a, float b) { return std::memcmp (&a, &b, sizeof (a)) == 0; }
std::uint32_t bitsOf (float x) { std::uint32_t b; std::memcpy (&b, &x, sizeof (b)); return b; }
} // namespace

// The estimate decides only where the library's powf would give the same float: every float in
// each run of 37 over the whole range (about 29 million), the ends included, each checked bit for
// bit; and it leaves few to the library.
TEST (VolumeGain, PowerIsTheLibrarysOverItsWholeRange)
{
    int wrong = 0;
    std::int64_t checked = 0, undecided = 0;
    const auto check = [&] (std::uint32_t bits)
    {
        float y;
        std::memcpy (&y, &bits, sizeof (y));
        float below = 0.0f, above = 0.0f;
        VolumeGain::powerBounds (y, below, above);
        undecided += below != above ? 1 : 0;
        ++checked;
        const float expected = std::pow (10.0f, y);
        const float got = VolumeGain::power (y);
        if (! sameBits (got, expected) && wrong++ < 3)
            ADD_FAILURE() << "10^" << y << ": " << got << " in place of " << expected;
    };
    // From -0 down to -3.25: sign-magnitude bits rise as the negative values fall.
    const std::uint32_t last = bitsOf (-3.25f);
    for (std::uint64_t bits = bitsOf (-0.0f); bits <= last; bits += 37)
        check ((std::uint32_t) bits);
    check (last);
    check (bitsOf (0.0f));
    EXPECT_EQ (wrong, 0);
    EXPECT_LT ((double) undecided / (double) checked, 0.04);
}

// Gains of whole rows, in place, against the volume law (silent at and below the bottom), for
// volumes across the knob's range and beyond it, and values no knob gives.
TEST (VolumeGain, FillGivesTheVolumeLawForEveryValue)
{
    std::vector<float> dB;
    for (float v = -61.0f; v <= 0.5f; v += 0.000731f)
        dB.push_back (v);
    const float specials[] = { VolumeGain::bottom, std::nextafter (VolumeGain::bottom, 0.0f), std::nextafter (VolumeGain::bottom, -100.0f),
                               -65.0f, -100.0f, -120.0f, 0.0f, -0.0f, 3.0f, 24.0f,
                               std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::denorm_min() };
    dB.insert (dB.end(), std::begin (specials), std::end (specials));
    dB.push_back (-7.0f); // a row whose length is no multiple of the chunk

    auto gains = dB;
    VolumeGain::fill (gains.data(), gains.data(), (int) gains.size());
    int wrong = 0;
    for (size_t i = 0; i < dB.size(); ++i)
    {
        const float expected = dB[i] <= -60.1f ? 0.0f : decibelsToGain (dB[i]);
        if (! sameBits (gains[i], expected) && wrong++ < 3)
            ADD_FAILURE() << dB[i] << " dB: " << gains[i] << " in place of " << expected;
    }
    EXPECT_EQ (wrong, 0);
}
