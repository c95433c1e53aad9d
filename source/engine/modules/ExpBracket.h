#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <juce_core/juce_core.h>

// Two floats that hold std::exp (x) between them, for 0 <= x <= maxArgument, at a fraction of
// the library's cost, for a decision that only needs to know on which side of a boundary an
// exponential's value lies. Always inlined and free of branches, so loops over it vectorise.
//
// The estimate: x = n ln 2 + r with |r| <= ln 2 / 2 (ln 2 split in two parts, the first with
// trailing zero bits so n times it is exact), e^r by its Taylor polynomial of degree 6
// (truncation below 1.7e-7), evaluated in float (rounding below 2e-7), then scaled by 2^n
// exactly. So the estimate is within 4e-7 of e^x, and the library's exp, within an ulp
// (1.2e-7) of e^x, within 5.2e-7 of the estimate. The bracket widens the estimate by 8 ulps
// of 1 (9.5e-7) each way. Measured over every float in 0..maxArgument against glibc's expf:
// at most 2.6e-7 apart.
struct ExpBracket
{
    static constexpr float maxArgument = 80.0f;

    float below, above;

    // x in 0..maxArgument; beyond it the bracket means nothing.
    static forcedinline ExpBracket of (float x) noexcept
    {
        const float n = (x * 1.44269504088896341f + 12582912.0f) - 12582912.0f; // nearest integer
        const float r = (x - n * 0.693145751953125f) - n * 1.428606765330187045e-6f;
        const float p = 1.0f + r * (1.0f + r * (0.5f + r * (1.0f / 6.0f + r * (1.0f / 24.0f + r * (1.0f / 120.0f + r * (1.0f / 720.0f))))));
        const std::int32_t bits = ((std::int32_t) n + 127) << 23;
        float scale;
        std::memcpy (&scale, &bits, sizeof (scale));
        const float estimate = p * scale;
        // For x >= 0 the exponential is at least 1.
        return { std::max (estimate * (1.0f - 9.5367431640625e-7f), 1.0f), estimate * (1.0f + 9.5367431640625e-7f) };
    }
};
