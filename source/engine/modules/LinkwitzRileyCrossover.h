#pragma once

#include <cmath>

// A Linkwitz-Riley low band and high band at one cutoff, each a cascade of two state-variable
// stages, with the arithmetic of JUCE's LinkwitzRileyFilter. Both bands share one design, so a
// gliding cutoff costs one tan per sample instead of one per band; and their first stages, fed
// the same input from the same state, would stay equal, so one serves both.
class LinkwitzRileyCrossover
{
public:
    // The coefficients of one cutoff, which a gliding cutoff works out ahead for a stretch.
    struct Design
    {
        float g = 0.0f, h = 1.0f;
    };

    static Design design (float frequency, double sampleRate) noexcept
    {
        const float g = (float) std::tan (3.14159265358979323846 * frequency / sampleRate);
        return { g, (float) (1.0 / (1.0 + r2 * g + g * g)) };
    }

    void setCutoff (float frequency, double sampleRate) noexcept { setDesign (design (frequency, sampleRate)); }
    Design getDesign() const noexcept { return { g, h }; }
    void setDesign (Design d) noexcept
    {
        g = d.g;
        h = d.h;
    }

    void reset() noexcept { first = {}; lowSecond = {}; highSecond = {}; }

    // The two bands of x, low then high.
    void process (float x, float& lowOut, float& highOut) noexcept
    {
        float low = 0.0f, high = 0.0f;
        first.process (x, g, h, low, high);
        float unused = 0.0f;
        lowSecond.process (low, g, h, lowOut, unused);
        highSecond.process (high, g, h, unused, highOut);
    }

private:
    static constexpr float r2 = 1.41421356237309504880f;

    struct Stage
    {
        float s1 = 0.0f, s2 = 0.0f;

        void process (float x, float g, float h, float& low, float& high) noexcept
        {
            high = (x - (r2 + g) * s1 - s2) * h;
            const float band = g * high + s1;
            s1 = g * high + band;
            low = g * band + s2;
            s2 = g * band + low;
        }
    };

    float g = 0.0f, h = 1.0f;
    Stage first, lowSecond, highSecond;
};
