#pragma once

#include <algorithm>
#include <cmath>
#include "ModuleFrame.h"
#include "PowerBand.h"

// The gain of a volume knob, dB <= -60.1 ? 0 : decibelsToGain (dB), as a module works it for
// every frame while the volume glides, at a fraction of the library's powf cost: the power of
// ten decided through PowerBand where it can be, else the library's.
namespace VolumeGain
{
constexpr float bottom = -60.1f;

inline float ofLibrary (float dB) noexcept { return dB <= bottom ? 0.0f : decibelsToGain (dB); }

// 10^y from just below and from just above, rounded to float. Plain arithmetic, so a loop over
// it vectorises; out of range the two mean nothing.
inline void powerBounds (float y, float& below, float& above) noexcept { PowerBand::tenToThe (y, below, above); }

inline bool powerInRange (float y) noexcept { return PowerBand::tenInRange (y); }

// std::pow (10.0f, y).
inline float power (float y) noexcept
{
    float below = 0.0f, above = 0.0f;
    powerBounds (y, below, above);
    return powerInRange (y) && below == above ? below : std::pow (10.0f, y);
}

// ofLibrary (dB[i]) for count values into out (which may be dB itself): the estimates and their
// decisions in a loop that vectorises, then the library for the few values left undecided.
inline void fill (const float* dB, float* out, int count) noexcept
{
    constexpr int chunk = 64;
    float in[chunk], above[chunk];
    int decided[chunk];
    for (int first = 0; first < count; first += chunk)
    {
        const int n = std::min (chunk, count - first);
        float* const below = out + first;
        std::copy (dB + first, dB + first + n, in);
        for (int i = 0; i < n; ++i)
        {
            const float y = in[i] * 0.05f;
            powerBounds (y, below[i], above[i]);
            decided[i] = (in[i] > bottom) & powerInRange (y) & (below[i] == above[i]);
        }
        for (int i = 0; i < n; ++i)
            if (! decided[i])
                below[i] = ofLibrary (in[i]);
    }
}
} // namespace VolumeGain
