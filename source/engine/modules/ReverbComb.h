#pragma once

#include "RingRead.h"
#include "TinyFlush.h"

// Lowpass-feedback comb filter of the reverb network, on a stretch of memory its owner provides.
class ReverbComb
{
public:
    // The comb's delay memory: samples floats at data, kept by the owner.
    void setBuffer (float* data, int samples) noexcept;
    void clear() noexcept;
    void setFeedback (float f) noexcept { feedback = f; }
    void setDamping (float d) noexcept
    {
        damp1 = d;
        damp2 = 1.0f - d;
    }

    int getSize() const noexcept { return size; }
    float getFeedback() const noexcept { return feedback; }
    float getDamping() const noexcept { return damp1; }
    float getFilterStore() const noexcept { return filterStore; }

    float process (float input) noexcept
    {
        if (size < 1)
            return 0.0f;
        const float out = flushTiny (buffer[index]);
        filterStore = flushTiny (out * damp2 + filterStore * damp1);
        buffer[index] = input + filterStore * feedback;
        if (++index >= size)
            index = 0;
        return out;
    }

    // Many calls of process at once, in two halves. read gives what the next count calls
    // (count <= size) return, into out and added to sum: their reads all come before any of
    // their stores. The caller runs the damping filter over those (the filter states the calls
    // reach), then write stores the calls' inputs with those states, as the calls would have.
    void read (float* out, float* sum, int count) const noexcept
    {
        forRingPieces (index, size, count, [from = buffer, out, sum] (int at, int offset, int length)
                       {
                           const float* source = from + at;
                           float* destination = out + offset;
                           float* total = sum + offset;
                           for (int k = 0; k < length; ++k)
                           {
                               const float y = flushTiny (source[k]);
                               destination[k] = y;
                               total[k] += y;
                           }
                       });
    }

    void write (const float* input, const float* filtered, int count) noexcept;

private:
    float* buffer = nullptr;
    float feedback = 0.0f, filterStore = 0.0f, damp1 = 0.0f, damp2 = 0.0f;
    int size = 0, index = 0;
};
