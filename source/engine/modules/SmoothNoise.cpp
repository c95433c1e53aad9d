#include "SmoothNoise.h"
#include <algorithm>

float SmoothNoise::next (RuntimeRandom& random) noexcept
{
    const float n = 2.0f * random.nextUnit() - 1.0f;
    phase += increment;
    float correction = 0.0f;

    if (phase >= 1.0f)
    {
        phase -= 1.0f;
        const float step = n - value;
        value = n;
        // Where the step fell between the two samples, as a fraction of one sample's advance.
        const float t = phase / increment;
        offset += 0.5f * t * t * step;
        correction = -0.5f * (1.0f - t) * (1.0f - t) * step;
    }

    const float out = offset + (n - offset) * std::clamp ((increment - 0.25f) * 4.0f, 0.0f, 1.0f);
    offset = value + correction;
    return out;
}
