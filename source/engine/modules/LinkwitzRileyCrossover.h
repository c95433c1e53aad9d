#pragma once

#include <algorithm>
#include <cmath>
#include <juce_dsp/juce_dsp.h>
#include "FloatTangent.h"

// A Linkwitz-Riley low band and high band at one cutoff, each a cascade of two state-variable
// stages, with the arithmetic of JUCE's LinkwitzRileyFilter. Both bands share one design, so a
// gliding cutoff costs one tan per sample instead of one per band; and their first stages, fed
// the same input from the same state, would stay equal, so one serves both.
class LinkwitzRileyCrossover
{
public:
    using Lanes = juce::dsp::SIMDRegister<float>;

    // The coefficients of one cutoff, which a gliding cutoff works out ahead for a stretch.
    struct Design
    {
        float g = 0.0f, h = 1.0f;
    };

    static Design design (float frequency, double sampleRate) noexcept { return designOf (floatTangent (angleOf (frequency, sampleRate))); }

    // design (frequency[i], sampleRate) for count frequencies into out, in loops that vectorise.
    static void design (const float* frequency, int count, double sampleRate, Design* out) noexcept
    {
        constexpr int chunk = 64;
        double angle[chunk];
        float g[chunk];
        for (int first = 0; first < count; first += chunk)
        {
            const int n = std::min (chunk, count - first);
            for (int i = 0; i < n; ++i)
                angle[i] = angleOf (frequency[first + i], sampleRate);
            floatTangents (angle, g, n);
            for (int i = 0; i < n; ++i)
                out[first + i] = designOf (g[i]);
        }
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
        first.process (x, r2 + g, g, h, low, high);
        float unused = 0.0f;
        lowSecond.process (low, r2 + g, g, h, lowOut, unused);
        highSecond.process (high, r2 + g, g, h, unused, highOut);
    }

    // Two crossovers fed side by side with the same design at every sample, each in its own lane
    // of one SIMD register: per lane the arithmetic of process, both recurrences at the cost of
    // one. in[0] feeds a and in[1] b, count samples; designAt (k) gives sample k's design, which
    // both crossovers are left holding after the last sample; perSample (k, low, high) takes the
    // bands, a's in lane 0 and b's in lane 1.
    template <typename DesignAt, typename PerSample>
    static void processPair (LinkwitzRileyCrossover& a, LinkwitzRileyCrossover& b, const float* const* in, int count,
                             DesignAt&& designAt, PerSample&& perSample) noexcept
    {
        constexpr int width = (int) Lanes::SIMDNumElements;
        constexpr int block = 64;
        StageOf<Lanes> stages[3];
        for (int s = 0; s < 3; ++s)
        {
            stages[s].s1 = stages[s].s2 = Lanes::expand (0.0f);
            for (size_t lane = 0; lane < 2; ++lane)
            {
                const auto& stage = (lane == 0 ? a : b).stage (s);
                stages[s].s1.set (lane, stage.s1);
                stages[s].s2.set (lane, stage.s2);
            }
        }

        // Aligned for the register's own loads.
        alignas (Lanes::SIMDRegisterSize) float lanes[block * width] {};
        for (int from = 0; from < count; from += block)
        {
            const int n = std::min (block, count - from);
            for (int lane = 0; lane < 2; ++lane)
                for (int k = 0; k < n; ++k)
                    lanes[k * width + lane] = in[lane][from + k];
            for (int k = 0; k < n; ++k)
            {
                const Design d = designAt (from + k);
                const Lanes x = Lanes::fromRawArray (lanes + k * width);
                const Lanes rg = Lanes::expand (r2 + d.g), g = Lanes::expand (d.g), h = Lanes::expand (d.h);
                Lanes low, high, lowOut, highOut, unused;
                stages[0].process (x, rg, g, h, low, high);
                stages[1].process (low, rg, g, h, lowOut, unused);
                stages[2].process (high, rg, g, h, unused, highOut);
                perSample (from + k, lowOut, highOut);
            }
        }

        for (int s = 0; s < 3; ++s)
            for (size_t lane = 0; lane < 2; ++lane)
            {
                auto& stage = (lane == 0 ? a : b).stage (s);
                stage.s1 = stages[s].s1.get (lane);
                stage.s2 = stages[s].s2.get (lane);
            }
        if (count > 0)
        {
            a.setDesign (designAt (count - 1));
            b.setDesign (designAt (count - 1));
        }
    }

private:
    static constexpr float r2 = 1.41421356237309504880f;

    static double angleOf (float frequency, double sampleRate) noexcept { return 3.14159265358979323846 * frequency / sampleRate; }
    static Design designOf (float g) noexcept { return { g, (float) (1.0 / (1.0 + r2 * g + g * g)) }; }

    // One state-variable stage with a design's g as tangent and its h as scale; rg is r2 + g.
    // T is a sample or a register of samples side by side.
    template <typename T>
    struct StageOf
    {
        T s1 {}, s2 {};

        void process (T x, T rg, T tangent, T scale, T& low, T& high) noexcept
        {
            high = (x - rg * s1 - s2) * scale;
            const T band = tangent * high + s1;
            s1 = tangent * high + band;
            low = tangent * band + s2;
            s2 = tangent * band + low;
        }
    };

    StageOf<float>& stage (int s) noexcept { return s == 0 ? first : (s == 1 ? lowSecond : highSecond); }

    float g = 0.0f, h = 1.0f;
    StageOf<float> first, lowSecond, highSecond;
};
