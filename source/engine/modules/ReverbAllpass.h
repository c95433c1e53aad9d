#pragma once

#include <cmath>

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
        float b = buffer[index];
        if (std::abs (b) < 1.0e-37f)
            b = 0.0f;
        buffer[index] = input + b * feedback;
        if (++index >= size)
            index = 0;
        return b - input;
    }

private:
    float* buffer = nullptr;
    float feedback = 0.5f;
    int size = 0, index = 0;
};
