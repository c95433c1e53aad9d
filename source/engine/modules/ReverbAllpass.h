#pragma once

#include "RingRead.h"
#include "TinyFlush.h"

// Series all-pass diffuser of the reverb network, on a stretch of memory its owner provides.
class ReverbAllpass
{
public:
    // The all-pass's delay memory: samples floats at data, kept by the owner.
    void setBuffer (float* data, int samples) noexcept;
    void clear() noexcept;
    void setFeedback (float f) noexcept { feedback = f; }
    int getSize() const noexcept { return size; }

    float process (float input) noexcept
    {
        if (size < 1)
            return -input;
        const float b = flushTiny (buffer[index]);
        buffer[index] = input + b * feedback;
        if (++index >= size)
            index = 0;
        return b - input;
    }

    // The next count calls of process at once (count <= size, so their reads all come before
    // any of their stores): io holds the inputs and receives the outputs, stored the values the
    // calls store. write then stores them, as the calls would have.
    void diffuse (float* io, float* stored, int count) const noexcept
    {
        forRingPieces (index, size, count, [from = buffer, io, stored, g = feedback] (int at, int offset, int length)
                       {
                           const float* source = from + at;
                           float* signal = io + offset;
                           float* store = stored + offset;
                           for (int k = 0; k < length; ++k)
                           {
                               const float b = flushTiny (source[k]);
                               const float input = signal[k];
                               store[k] = input + b * g;
                               signal[k] = b - input;
                           }
                       });
    }

    void write (const float* stored, int count) noexcept;

private:
    float* buffer = nullptr;
    float feedback = 0.5f;
    int size = 0, index = 0;
};
