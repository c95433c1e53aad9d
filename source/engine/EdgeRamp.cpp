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

void EdgeRamp::setLength (double rate, int milliseconds) noexcept
{
    sampleRate = rate;
    rampLength = std::max ((int) ((double) milliseconds / 1000.0 * rate), 1);
}

void EdgeRamp::setRampLength (double rate, int samples) noexcept
{
    sampleRate = rate;
    rampLength = std::max (samples, 1);
}
