/*
 * Allocates, clears and retimes the pre-delay ring, holding the delay within 1..capacity.
 */
#include "ReverbPreDelay.h"
#include <algorithm>

void ReverbPreDelay::setRingSize (int samples)
{
    buffer.assign ((size_t) std::max (samples, 2), 0.0f);
    writeIndex = 0;
    setDelay (delay);
}

void ReverbPreDelay::clear() noexcept
{
    std::fill (buffer.begin(), buffer.end(), 0.0f);
    writeIndex = 0;
}

void ReverbPreDelay::setDelay (int samples) noexcept
{
    delay = std::clamp (samples, 1, std::max (getMaxDelay(), 1));
    // A write position of 900 with a delay of 500 becomes 400.
    writeIndex %= delay;
}
