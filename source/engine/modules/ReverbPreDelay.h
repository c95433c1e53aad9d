#pragma once

#include <cstddef>
#include <vector>

// The reverb's pre-delay: a circular buffer read a whole number of samples behind the write
// position. setRingSize allocates: call it with the audio stopped.
class ReverbPreDelay
{
public:
    // A ring of samples floats, for delays up to samples - 1. While the delay moves, the write
    // position wraps into each new delay, and the ring's size decides which older samples the
    // reads then land on.
    void setRingSize (int samples);
    void clear() noexcept;
    // Held to 1..capacity; the write position wraps into the new delay.
    void setDelay (int samples) noexcept;
    int getDelay() const noexcept { return delay; }
    int getMaxDelay() const noexcept { return (int) buffer.size() - 1; }

    float process (float x) noexcept
    {
        if (delay < 2)
            return x;
        const int size = (int) buffer.size();
        int readIndex = writeIndex - delay;
        if (readIndex < 0)
            readIndex += size;
        const float r = buffer[(size_t) readIndex];
        buffer[(size_t) writeIndex] = x;
        if (++writeIndex >= size)
            writeIndex = 0;
        return r;
    }

private:
    std::vector<float> buffer;
    int delay = 1, writeIndex = 0;
};
