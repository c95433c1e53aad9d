#pragma once

#include <cmath>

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

    float process (float input) noexcept
    {
        if (size < 1)
            return 0.0f;
        float out = buffer[index];
        if (std::abs (out) < 1.0e-37f)
            out = 0.0f;
        filterStore = out * damp2 + filterStore * damp1;
        if (std::abs (filterStore) < 1.0e-37f)
            filterStore = 0.0f;
        buffer[index] = input + filterStore * feedback;
        if (++index >= size)
            index = 0;
        return out;
    }

private:
    float* buffer = nullptr;
    float feedback = 0.0f, filterStore = 0.0f, damp1 = 0.0f, damp2 = 0.0f;
    int size = 0, index = 0;
};
