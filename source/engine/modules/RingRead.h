#pragma once

#include <cmath>

// Linear read from a ring of `size` samples at a fractional position `delay` samples behind
// `writeIndex`. What a delay of 0 or 1 means is the caller's: a module that reads before
// advancing its write index gets the current input at 0, one that advances first gets it at 1.
// The delay must lie within 0..size.
inline float readBehind (const float* ring, int size, int writeIndex, float delay) noexcept
{
    float position = (float) writeIndex - delay;
    if (position < 0.0f)
        position += (float) size;
    int i0 = (int) position;
    const float t = position - (float) i0;
    if (i0 >= size)
        i0 -= size;
    const int i1 = i0 + 1 < size ? i0 + 1 : 0;
    return (1.0f - t) * ring[i0] + t * ring[i1];
}

// The count (at most size) positions of a ring from index on, as at most two contiguous pieces:
// piece (ringStart, offset, length), offset counting from the first position.
template <typename Piece>
inline void forRingPieces (int index, int size, int count, Piece&& piece)
{
    const int first = count < size - index ? count : size - index;
    piece (index, 0, first);
    if (first < count)
        piece (0, first, count - first);
}
