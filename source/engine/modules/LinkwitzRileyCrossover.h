#pragma once

#include <cmath>

// A Linkwitz-Riley low band and high band at one cutoff, each a cascade of two state-variable
// stages, with the arithmetic of JUCE's LinkwitzRileyFilter. Both bands share one design, so a
// gliding cutoff costs one tan per sample instead of one per band.
class LinkwitzRileyCrossover
{
public:
    void setCutoff (float frequency, double sampleRate) noexcept
    {
        g = (float) std::tan (3.14159265358979323846 * frequency / sampleRate);
        h = (float) (1.0 / (1.0 + r2 * g + g * g));
    }

    void reset() noexcept { low = {}; high = {}; }

    // The two bands of x, low then high.
    void process (float x, float& lowOut, float& highOut) noexcept
    {
        lowOut = low.process<true> (x, g, h);
        highOut = high.process<false> (x, g, h);
    }

private:
    static constexpr float r2 = 1.41421356237309504880f;

    struct Band
    {
        float s1 = 0.0f, s2 = 0.0f, s3 = 0.0f, s4 = 0.0f;

        template <bool lowPass>
        float process (float x, float g, float h) noexcept
        {
            const float yH = (x - (r2 + g) * s1 - s2) * h;
            const float yB = g * yH + s1;
            s1 = g * yH + yB;
            const float yL = g * yB + s2;
            s2 = g * yB + yL;

            const float yH2 = ((lowPass ? yL : yH) - (r2 + g) * s3 - s4) * h;
            const float yB2 = g * yH2 + s3;
            s3 = g * yH2 + yB2;
            const float yL2 = g * yB2 + s4;
            s4 = g * yB2 + yL2;
            return lowPass ? yL2 : yH2;
        }
    };

    float g = 0.0f, h = 1.0f;
    Band low, high;
};
