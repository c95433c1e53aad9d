#pragma once

#include <cstddef>
#include <vector>

// A delay line read with linear interpolation whose read and write positions move together, one
// step per call, as the delay and spread modules use JUCE's linear DelayLine: the same stored
// samples, the same interpolation and clamping, so the same output bit for bit, without the two
// integer divisions, the per-channel vectors and the out-of-line calls that each of its calls
// costs there. Like JUCE's line it runs backwards through its memory. setMaximumDelay allocates:
// call it with the audio stopped.
class LinearDelayLine
{
public:
    // Where a read falls: whole samples behind the current position, and the weight of the next
    // older one.
    struct Tap
    {
        int whole = 0;
        float fraction = 0.0f;
    };

    // Room for delays up to samples (at least 3), and cleared.
    void setMaximumDelay (int samples);
    int getMaximumDelay() const noexcept { return size - 1; }
    void reset() noexcept;

    // A delay in samples held to 0..getMaximumDelay(), split as JUCE's setDelay splits it (held
    // at 0 or more, the floor is the truncation, which loops vectorise).
    Tap tapFor (float delay) const noexcept
    {
        const float upper = (float) (size - 1);
        const float held = delay < 0.0f ? 0.0f : (upper < delay ? upper : delay);
        Tap tap;
        tap.whole = (int) held;
        tap.fraction = held - (float) tap.whole;
        return tap;
    }

    // The sample a read at tap gives now: the value written whole calls ago, moved toward the one
    // written a call before it.
    float read (const Tap& tap) const noexcept { return readAt (position, tap); }

    void write (float x) noexcept { memory[(std::size_t) position] = x; }
    void advance() noexcept { position = position > 0 ? position - 1 : size - 1; }

    // The reads of the next count calls, taps[k] at call k, when each lands on samples written
    // before the first of them (taps[k].whole > k): what those calls read, whatever they write.
    void readAhead (const Tap* taps, float* out, int count) const noexcept
    {
        for (int k = 0, at = position; k < count; ++k, at = at > 0 ? at - 1 : size - 1)
            out[k] = readAt (at, taps[k]);
    }

    // The writes of the next count calls, each followed by its step on.
    void writeAhead (const float* values, int count) noexcept
    {
        for (int k = 0; k < count; ++k)
        {
            write (values[k]);
            advance();
        }
    }

private:
    float readAt (int at, const Tap& tap) const noexcept
    {
        int index1 = at + tap.whole, index2 = index1 + 1;
        if (index2 >= size)
        {
            // Both lie below twice the size, so one subtraction wraps them.
            index1 = index1 >= size ? index1 - size : index1;
            index2 -= size;
        }
        const float value1 = memory[(std::size_t) index1], value2 = memory[(std::size_t) index2];
        return value1 + tap.fraction * (value2 - value1);
    }

    std::vector<float> memory = std::vector<float> (4, 0.0f);
    int size = 4, position = 0;
};
