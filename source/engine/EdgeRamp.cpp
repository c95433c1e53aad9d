/*
 * Shapes the gain at the edges of a span of len samples. Positions below rampLength rise along a
 * quarter sine, and positions past len - rampLength fall along a quarter cosine. The buffer
 * versions apply the per-sample functions only to the samples inside a ramp.
 */
#include "EdgeRamp.h"
#include <algorithm>
#include <cmath>

namespace
{
constexpr float halfPi = 1.5707964f;
inline float clamp01 (float v) noexcept { return std::min (1.0f, std::max (0.0f, v)); }
}

float EdgeRamp::applyInOut (float x, int pos, int len) const noexcept
{
    if (pos < rampLength)
        return x * std::sin (clamp01 ((float) pos / (float) rampLength) * halfPi);
    return applyOut (x, pos, len);
}

float EdgeRamp::applyOut (float x, int pos, int len) const noexcept
{
    if (pos > len - rampLength)
        return x * std::cos (clamp01 ((float) (pos - (len - rampLength)) / (float) rampLength) * halfPi);
    return x;
}

void EdgeRamp::applyInOut (float* data, int n, int pos, int len) const noexcept
{
    // Past the fade-in both functions are the same fade-out.
    const int fadeInEnd = std::min (std::max (rampLength - pos, 0), std::max (n, 0));
    for (int k = 0; k < fadeInEnd; ++k)
        data[k] = applyInOut (data[k], pos + k, len);
    applyOut (data + fadeInEnd, n - fadeInEnd, pos + fadeInEnd, len);
}

void EdgeRamp::applyOut (float* data, int n, int pos, int len) const noexcept
{
    // The first index whose position exceeds len - rampLength, kept within 0..n; with len 100,
    // rampLength 10 and pos 85 it is 6, which is position 91.
    const int first = std::min (std::max (len - rampLength - pos + 1, 0), std::max (n, 0));
    for (int k = first; k < n; ++k)
        data[k] = applyOut (data[k], pos + k, len);
}

void EdgeRamp::setLength (double rate, int milliseconds) noexcept
{
    sampleRate = rate;
    // At 44100 Hz, 15 ms gives 661 samples; the minimum of one keeps the ramp divisions away from
    // zero.
    rampLength = std::max ((int) ((double) milliseconds / 1000.0 * rate), 1);
}

void EdgeRamp::setRampLength (double rate, int samples) noexcept
{
    sampleRate = rate;
    rampLength = std::max (samples, 1);
}
