#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <gtest/gtest.h>
#include "engine/modules/PowerBand.h"

namespace
{
bool sameBits (float a, float b) { return std::memcmp (&a, &b, sizeof (a)) == 0; }
std::uint32_t bitsOf (float x) { std::uint32_t b; std::memcpy (&b, &x, sizeof (b)); return b; }
float floatOf (std::uint32_t b) { float x; std::memcpy (&x, &b, sizeof (x)); return x; }

struct Estimate
{
    std::string name;
    float lowest, highest; // the range the estimate is proven for, from lowest (<= 0) to highest (>= 0)
    std::function<void (float x, float& below, float& above)> bounds;
    std::function<float (float x)> library;
};

// The reciprocal of the library's 10^y, and the estimate of its power 0.6 from y.
float reciprocalOfTenToThe (float y) { return 1.0f / std::pow (10.0f, y); }
void powerOfReciprocalBounds (float y, float& below, float& above)
{
    const double u = (double) y * PowerBand::log2Of10;
    PowerBand::powerOfReciprocal (u, PowerBand::twoToThe (u), std::pow (10.0f, y), reciprocalOfTenToThe (y), 0.6f, below, above);
}
// A knee top's gain 10^((2 + T) / 20) for a threshold of T dB, from the estimate of the
// threshold's own gain 10^(T / 20), as the compressor takes it.
float kneeTopGain (float thresholdDb) { return std::pow (10.0f, (2.0f + thresholdDb) * 0.05f); }
void kneeTopGainBounds (float thresholdDb, float& below, float& above)
{
    const float y = thresholdDb * 0.05f;
    if (! PowerBand::tenToTheNext (PowerBand::twoToThe ((double) y * PowerBand::log2Of10), y, (2.0f + thresholdDb) * 0.05f, below, above))
        above = -below;
}
// powf (x, y) for a fixed y, as the compressor's detector takes it; where the estimate is out of
// its range it decides nothing.
Estimate powerOf (float y, float highest)
{
    return { "x^" + std::to_string (y), -0.0f, highest, [y] (float x, float& below, float& above)
             {
                 if (! PowerBand::power (x, y, below, above))
                     above = -below;
             },
             [y] (float x) { return std::pow (x, y); } };
}
} // namespace

// Each estimate decides only where the library would give the same float: every float in each
// run of 97 over its whole range (the ends included), bit for bit; and it leaves few to the library.
TEST (PowerBand, EstimatesDecideTheLibrarysFloatOverTheirWholeRanges)
{
    const Estimate estimates[] {
        { "10^y", -3.25f, 0.125f, PowerBand::tenToThe, [] (float y) { return std::pow (10.0f, y); } },
        { "e^x", -4.0f, 0.0f, PowerBand::exponential, [] (float x) { return std::exp (x); } },
        { "(1 / 10^y)^0.6", -3.25f, 0.125f, powerOfReciprocalBounds, [] (float y) { return std::pow (reciprocalOfTenToThe (y), 0.6f); } },
        { "10^((2 + T) / 20) from 10^(T / 20)", -67.0f, 0.5f, kneeTopGainBounds, kneeTopGain },
        // The detector's rise rate, 2 dB down and below, at 44.1, 48 and 96 kHz.
        powerOf (-1.0f / (44100.0f * 0.0025f), 0.794f),
        powerOf (-1.0f / (48000.0f * 0.0025f), 0.794f),
        powerOf (-1.0f / (96000.0f * 0.0025f), 0.794f),
    };
    for (const auto& estimate : estimates)
    {
        SCOPED_TRACE (estimate.name);
        int wrong = 0;
        std::int64_t checked = 0, undecided = 0;
        const auto check = [&] (std::uint32_t bits)
        {
            const float x = floatOf (bits);
            float below = 0.0f, above = 0.0f;
            estimate.bounds (x, below, above);
            ++checked;
            if (below != above)
                ++undecided;
            else if (const float expected = estimate.library (x); ! sameBits (below, expected) && wrong++ < 3)
                ADD_FAILURE() << x << ": " << below << " in place of " << expected;
        };
        // Sign-magnitude bits rise from -0 as the negative values fall, and from 0 as the positive rise.
        for (const auto& [from, to] : { std::pair { bitsOf (-0.0f), bitsOf (estimate.lowest) }, std::pair { bitsOf (0.0f), bitsOf (estimate.highest) } })
        {
            for (std::uint64_t bits = from; bits <= to; bits += 97)
                check ((std::uint32_t) bits);
            check (to);
        }
        EXPECT_EQ (wrong, 0);
        EXPECT_LT ((double) undecided / (double) checked, 0.04);
    }
}
