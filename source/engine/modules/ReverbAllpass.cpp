/*
 * Attaches the all-pass to delay memory its owner provides, zeroes it, and stores the values a
 * diffuse pass computed into the ring.
 */
#include "ReverbAllpass.h"
#include <algorithm>

void ReverbAllpass::setBuffer (float* data, int samples) noexcept
{
    buffer = data;
    // Null memory gives size 0, so clear fills nothing and write returns at once.
    size = data != nullptr ? std::max (samples, 0) : 0;
    clear();
}

void ReverbAllpass::clear() noexcept
{
    std::fill (buffer, buffer + size, 0.0f);
    index = 0;
}

void ReverbAllpass::write (const float* stored, int count) noexcept
{
    if (count < 1 || size < 1)
        return;
    forRingPieces (index, size, count, [this, stored] (int at, int offset, int length)
                   { std::copy (stored + offset, stored + offset + length, buffer + at); });
    index += count;
    if (index >= size)
        index -= size;
}
