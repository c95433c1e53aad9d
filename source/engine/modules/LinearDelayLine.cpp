/*
 * Sizes and clears the delay line's memory.
 */
#include "LinearDelayLine.h"
#include <algorithm>

void LinearDelayLine::setMaximumDelay (int samples)
{
    // A read touches whole and whole + 1, so 100 samples take 101 slots.
    size = std::max (4, samples + 1);
    memory.assign ((size_t) size, 0.0f);
    position = 0;
}

void LinearDelayLine::reset() noexcept
{
    std::fill (memory.begin(), memory.end(), 0.0f);
    position = 0;
}
