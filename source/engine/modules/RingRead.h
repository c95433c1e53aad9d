#pragma once

#include <cstddef>

// Where a linear read from a ring falls: the two neighbouring samples and the weight of the
// second.
struct RingTap
{
    int i0 = 0, i1 = 0;
    float t = 0.0f;
};

// The tap at a fractional position `delay` samples behind `writeIndex` in a ring of `size`
// samples. What a delay of 0 or 1 means is the caller's: a module that reads before advancing
// its write index gets the current input at 0, one that advances first gets it at 1. The delay
// must lie within 0..size.
inline RingTap tapBehind (int size, int writeIndex, float delay) noexcept
{
    const float behind = (float) writeIndex - delay;
    const float position = behind < 0.0f ? behind + (float) size : behind;
    RingTap tap;
    tap.i0 = (int) position;
    tap.t = position - (float) tap.i0;
    tap.i0 = tap.i0 >= size ? tap.i0 - size : tap.i0;
    tap.i1 = tap.i0 + 1 < size ? tap.i0 + 1 : 0;
    return tap;
}

inline float readTap (const float* ring, const RingTap& tap) noexcept
{
    return (1.0f - tap.t) * ring[tap.i0] + tap.t * ring[tap.i1];
}

inline float readBehind (const float* ring, int size, int writeIndex, float delay) noexcept
{
    return readTap (ring, tapBehind (size, writeIndex, delay));
}

// The taps of a stretch of up to maxCount samples, worked out ahead in a loop that vectorises so
// that only the reads are left for the loop that stores and reads sample by sample.
template <std::size_t maxCount>
struct RingTaps
{
    int i0[maxCount], i1[maxCount];
    float t[maxCount];

    // Taps from..from + count - 1: sample k reads delays[k] behind writeIndex + (k - from),
    // modulo size. writeIndex must lie within 0..size - 1 and count must not exceed size.
    void fill (int from, int count, const float* delays, int size, int writeIndex) noexcept
    {
        for (int j = 0; j < count; ++j)
        {
            const int w = writeIndex + j < size ? writeIndex + j : writeIndex + j - size;
            const RingTap tap = tapBehind (size, w, delays[from + j]);
            i0[from + j] = tap.i0;
            i1[from + j] = tap.i1;
            t[from + j] = tap.t;
        }
    }

    float read (const float* ring, int k) const noexcept { return readTap (ring, RingTap { i0[k], i1[k], t[k] }); }
};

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
