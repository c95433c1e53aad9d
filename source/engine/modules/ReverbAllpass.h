#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

// Series all-pass diffuser of the reverb network. setSize allocates: call it with the audio
// stopped.
class ReverbAllpass
{
public:
    void setSize (int samples);
    void clear() noexcept;
    void setFeedback (float f) noexcept { feedback = f; }
    int getSize() const noexcept { return size; }

    float process (float input) noexcept
    {
        if (size < 1)
            return -input;
        float b = buffer[(size_t) index];
        if (std::abs (b) < 1.0e-37f)
            b = 0.0f;
        buffer[(size_t) index] = input + b * feedback;
        if (++index >= size)
            index = 0;
        return b - input;
    }

private:
    std::vector<float> buffer;
    float feedback = 0.5f;
    int size = 0, index = 0;
};
