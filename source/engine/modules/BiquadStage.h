#pragma once

#include <algorithm>
#include <array>
#include <juce_dsp/juce_dsp.h>
#if JUCE_USE_SSE_INTRINSICS
 #include <emmintrin.h>
#endif

// One IIR filter stage that always runs in second-order form, so that redesigning it on the
// audio thread never allocates. Designs are computed into fixed arrays (JUCE's array
// coefficient makers), normalised as JUCE's coefficient storage normalises them, and run
// through the transposed direct form II recurrence of JUCE's IIR filter, written out for the
// second order. A first-order design is held as a biquad with zero second-order terms.
class BiquadStage
{
public:
    using SecondOrder = std::array<float, 6>; // b0, b1, b2, a0, a1, a2
    using FirstOrder = std::array<float, 4>;  // b0, b1, a0, a1
    using Normalised = std::array<float, 5>;  // b0, b1, b2, a1, a2 over a0

    // Back to the identity design, with a cleared state.
    void prepare();
    void reset() noexcept { state = {}; }

    // Both clear the stage's state when the designed order changes, as a fresh filter of the
    // new order would start from silence.
    void setSecondOrder (const SecondOrder& design) noexcept;
    void setFirstOrder (const FirstOrder& design) noexcept;
    // Takes another stage's design as it stands, as writing that design again would.
    void copyDesign (const BiquadStage& other) noexcept;

    // A design normalised by a0 as JUCE's coefficient storage normalises it (a zero a0 gives
    // zeros), and such a design written as one of the given order: what setSecondOrder and
    // setFirstOrder do in two steps, for a caller that keeps designs of its own.
    static Normalised normalise (const SecondOrder& design) noexcept
    {
        const float a0 = design[3];
        const float a0Inverse = a0 != 0.0f ? 1.0f / a0 : 0.0f;
        return { design[0] * a0Inverse, design[1] * a0Inverse, design[2] * a0Inverse, design[4] * a0Inverse, design[5] * a0Inverse };
    }
    static Normalised normalise (const FirstOrder& design) noexcept
    {
        return normalise (SecondOrder { design[0], design[1], 0.0f, design[2], design[3], 0.0f });
    }
    void setNormalised (const Normalised& coefficients, int order) noexcept;

    int getDesignedOrder() const noexcept { return designedOrder; }
    const Normalised& getCoefficients() const noexcept { return c; }

    float processSample (float x) noexcept
    {
        const float y = c[0] * x + state[0];
        state[0] = (c[1] * x) - (c[3] * y) + state[1];
        state[1] = (c[2] * x) - (c[4] * y);
        return y;
    }

    // One channel through a cascade whose design moves from sample to sample, as a sweep
    // redesigns it: sample k runs with designs[which[k * stride]] in place of the stages' own
    // coefficients, with processSample's arithmetic. The state stays in registers throughout.
    template <size_t numStages>
    static void processSweptCascade (std::array<BiquadStage, numStages>& cascade, const float* in, float* out, int count,
                                     const std::array<Normalised, numStages>* designs, const int* which, int stride) noexcept
    {
        float s[numStages][2];
        for (size_t i = 0; i < numStages; ++i)
            for (size_t j = 0; j < 2; ++j)
                s[i][j] = cascade[i].state[j];
        for (int k = 0; k < count; ++k)
        {
            const auto& d = designs[which[k * stride]];
            float x = in[k];
            for (size_t i = 0; i < numStages; ++i)
            {
                const float y = d[i][0] * x + s[i][0];
                s[i][0] = (d[i][1] * x) - (d[i][3] * y) + s[i][1];
                s[i][1] = (d[i][2] * x) - (d[i][4] * y);
                x = y;
            }
            out[k] = x;
        }
        for (size_t i = 0; i < numStages; ++i)
            for (size_t j = 0; j < 2; ++j)
                cascade[i].state[j] = s[i][j];
    }

    // Up to `capacity` designs of a cascade of numStages stages, side by side: rows[stage][i][d]
    // is coefficient i of design d's stage (b0, b1, b2, a1, a2 over a0), so a sweep's designs are
    // worked out in loops over d that vectorise.
    template <size_t numStages, int capacity>
    struct DesignTable
    {
        float rows[numStages][5][(size_t) capacity];

        Normalised get (size_t stage, int d) const noexcept
        {
            return { rows[stage][0][d], rows[stage][1][d], rows[stage][2][d], rows[stage][3][d], rows[stage][4][d] };
        }

        void set (size_t stage, int d, const Normalised& coefficients) noexcept
        {
            for (size_t i = 0; i < 5; ++i)
                rows[stage][i][d] = coefficients[i];
        }

        // Designs from..to-1 of a stage: make (d) normalised, make giving a SecondOrder or a
        // FirstOrder design.
        template <typename Make>
        void design (size_t stage, int from, int to, Make&& make) noexcept
        {
            for (int d = from; d < to; ++d)
            {
                const Normalised n = normalise (make (d));
                for (size_t i = 0; i < 5; ++i)
                    rows[stage][i][d] = n[i];
            }
        }

        // Designs from..to-1 of one stage copied to another.
        void copy (size_t fromStage, size_t toStage, int from, int to) noexcept
        {
            for (size_t i = 0; i < 5; ++i)
                std::copy (rows[fromStage][i] + from, rows[fromStage][i] + to, rows[toStage][i] + from);
        }
    };

    // One or two channels, each through its own cascade, whose design moves from sample to sample
    // as a sweep redesigns it: channel ch's sample k runs with design which[ch][k * stride] of the
    // table in place of the stages' own coefficients, with processSample's arithmetic. Both
    // channels go through one loop, so their recurrences overlap; the states stay in registers.
    // Two channels need two distinct cascades.
    template <size_t numStages, int capacity>
    static void processSweptCascades (std::array<BiquadStage, numStages>* const* cascades, int numChannels, const float* const* in,
                                      float* const* out, int count, const DesignTable<numStages, capacity>& designs,
                                      const int* const* which, int stride) noexcept
    {
        if (numChannels == 2)
            sweptCascades<2> (cascades, in, out, count, designs, which, stride);
        else if (numChannels == 1)
            sweptCascades<1> (cascades, in, out, count, designs, which, stride);
    }

    // Two channels, each through its own cascade, whose design moves from sample to sample: the
    // frame k of channel ch runs with design which[2 * k + ch] of the table, as processSweptCascades
    // with a stride of 2 gives, but where the build has SSE both channels run in one register with
    // each lane's own coefficients, the same arithmetic per lane. A frame whose channels take
    // neighbouring designs (a sweep that redesigns on every call) reads each coefficient pair
    // with one load.
    template <size_t numStages, int capacity>
    static void processSweptCascadePair (std::array<BiquadStage, numStages>* const* cascades, const float* const* in,
                                         float* const* out, int count, const DesignTable<numStages, capacity>& designs,
                                         const int* which) noexcept
    {
       #if JUCE_USE_SSE_INTRINSICS
        __m128 s[numStages][2];
        for (size_t i = 0; i < numStages; ++i)
            for (size_t j = 0; j < 2; ++j)
                s[i][j] = _mm_setr_ps ((*cascades[0])[i].state[j], (*cascades[1])[i].state[j], 0.0f, 0.0f);

        constexpr int block = 64;
        alignas (16) float pairs[2 * block];
        for (int first = 0; first < count; first += block)
        {
            const int n = std::min (block, count - first);
            for (int k = 0; k < n; ++k)
            {
                pairs[2 * k] = in[0][first + k];
                pairs[2 * k + 1] = in[1][first + k];
            }
            // Stretches of frames whose two designs stand alike: neighbours, one shared, or apart.
            const int* w = which + 2 * first;
            auto kindOf = [w] (int k) noexcept { const int gap = w[2 * k + 1] - w[2 * k]; return gap == 1 ? 0 : (gap == 0 ? 1 : 2); };
            for (int k = 0; k < n;)
            {
                const int kind = kindOf (k);
                int end = k + 1;
                while (end < n && kindOf (end) == kind)
                    ++end;
                if (kind == 0)
                    sweptPairStretch<0> (s, designs, w, pairs, k, end);
                else if (kind == 1)
                    sweptPairStretch<1> (s, designs, w, pairs, k, end);
                else
                    sweptPairStretch<2> (s, designs, w, pairs, k, end);
                k = end;
            }
            for (int k = 0; k < n; ++k)
            {
                out[0][first + k] = pairs[2 * k];
                out[1][first + k] = pairs[2 * k + 1];
            }
        }

        alignas (16) float lanes[4];
        for (size_t i = 0; i < numStages; ++i)
            for (size_t j = 0; j < 2; ++j)
            {
                _mm_store_ps (lanes, s[i][j]);
                (*cascades[0])[i].state[j] = lanes[0];
                (*cascades[1])[i].state[j] = lanes[1];
            }
       #else
        const int* whichOf[2] = { which, which + 1 };
        sweptCascades<2> (cascades, in, out, count, designs, whichOf, 2);
       #endif
    }

    // One or two channels through cascades whose stages hold equal designs stage for stage (two
    // cascades designed alike), each channel in its own lane of one SIMD register: per lane the
    // same arithmetic as processSample, both recurrences at the cost of one.
    template <size_t numStages>
    static void processCascadeLanes (std::array<BiquadStage, numStages>* const* cascades, int numCascades,
                                     const float* const* in, float* const* out, int count) noexcept
    {
        using Lanes = juce::dsp::SIMDRegister<float>;
        constexpr int width = (int) Lanes::SIMDNumElements;
        constexpr int block = 64;
        const auto& design = *cascades[0];

        Lanes c[numStages][5], s[numStages][2];
        for (size_t i = 0; i < numStages; ++i)
        {
            for (size_t j = 0; j < 5; ++j)
                c[i][j] = Lanes::expand (design[i].c[j]);
            for (size_t j = 0; j < 2; ++j)
            {
                s[i][j] = Lanes::expand (0.0f);
                for (int ch = 0; ch < numCascades; ++ch)
                    s[i][j].set ((size_t) ch, (*cascades[ch])[i].state[j]);
            }
        }

        // Aligned for the register's own loads: 32 bytes where the build has AVX.
        alignas (Lanes::SIMDRegisterSize) float lanes[block * width] {};
        for (int first = 0; first < count; first += block)
        {
            const int n = std::min (block, count - first);
            for (int ch = 0; ch < numCascades; ++ch)
                for (int k = 0; k < n; ++k)
                    lanes[k * width + ch] = in[ch][first + k];
            for (int k = 0; k < n; ++k)
            {
                Lanes x = Lanes::fromRawArray (lanes + k * width);
                for (size_t i = 0; i < numStages; ++i)
                {
                    const Lanes y = c[i][0] * x + s[i][0];
                    s[i][0] = (c[i][1] * x) - (c[i][3] * y) + s[i][1];
                    s[i][1] = (c[i][2] * x) - (c[i][4] * y);
                    x = y;
                }
                x.copyToRawArray (lanes + k * width);
            }
            for (int ch = 0; ch < numCascades; ++ch)
                for (int k = 0; k < n; ++k)
                    out[ch][first + k] = lanes[k * width + ch];
        }

        for (int ch = 0; ch < numCascades; ++ch)
            for (size_t i = 0; i < numStages; ++i)
                for (size_t j = 0; j < 2; ++j)
                    (*cascades[ch])[i].state[j] = s[i][j].get ((size_t) ch);
    }

private:
   #if JUCE_USE_SSE_INTRINSICS
    // Two floats into the low lanes, through a load that may alias them.
    static __m128 loadPair (const float* p) noexcept { return _mm_castsi128_ps (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (p))); }
   #endif

   #if JUCE_USE_SSE_INTRINSICS
    // Frames from..to-1 of processSweptCascadePair, in place on the interleaved pairs, where
    // every frame's two designs stand alike: kind 0 neighbours, 1 one design, 2 apart.
    template <int kind, size_t numStages, int capacity>
    static void sweptPairStretch (__m128 (&state)[numStages][2], const DesignTable<numStages, capacity>& designs, const int* which,
                                  float* pairs, int from, int to) noexcept
    {
        __m128 s[numStages][2];
        for (size_t i = 0; i < numStages; ++i)
            for (size_t j = 0; j < 2; ++j)
                s[i][j] = state[i][j];
        const float* base = &designs.rows[0][0][0];
        for (int k = from; k < to; ++k)
        {
            const float* p0 = base + which[2 * k];
            const float* p1 = base + which[2 * k + 1];
            auto coefficient = [=] (size_t row) noexcept
            {
                const size_t at = row * (size_t) capacity;
                if constexpr (kind == 0)
                    return loadPair (p0 + at);
                else if constexpr (kind == 1)
                    return _mm_load1_ps (p0 + at);
                else
                    return _mm_unpacklo_ps (_mm_load_ss (p0 + at), _mm_load_ss (p1 + at));
            };
            __m128 x = loadPair (pairs + 2 * k);
            for (size_t i = 0; i < numStages; ++i)
            {
                const __m128 y = _mm_add_ps (_mm_mul_ps (coefficient (i * 5), x), s[i][0]);
                s[i][0] = _mm_add_ps (_mm_sub_ps (_mm_mul_ps (coefficient (i * 5 + 1), x), _mm_mul_ps (coefficient (i * 5 + 3), y)), s[i][1]);
                s[i][1] = _mm_sub_ps (_mm_mul_ps (coefficient (i * 5 + 2), x), _mm_mul_ps (coefficient (i * 5 + 4), y));
                x = y;
            }
            _mm_storel_pi (reinterpret_cast<__m64*> (pairs + 2 * k), x);
        }
        for (size_t i = 0; i < numStages; ++i)
            for (size_t j = 0; j < 2; ++j)
                state[i][j] = s[i][j];
    }
   #endif

    template <int numChannels, size_t numStages, int capacity>
    static void sweptCascades (std::array<BiquadStage, numStages>* const* cascades, const float* const* in, float* const* out,
                               int count, const DesignTable<numStages, capacity>& designs, const int* const* which,
                               int stride) noexcept
    {
        float s[(size_t) numChannels][numStages][2];
        for (int ch = 0; ch < numChannels; ++ch)
            for (size_t i = 0; i < numStages; ++i)
                for (size_t j = 0; j < 2; ++j)
                    s[ch][i][j] = (*cascades[ch])[i].state[j];
        const auto& r = designs.rows;
        for (int k = 0; k < count; ++k)
        {
            for (int ch = 0; ch < numChannels; ++ch)
            {
                const int d = which[ch][k * stride];
                float x = in[ch][k];
                for (size_t i = 0; i < numStages; ++i)
                {
                    const float y = r[i][0][d] * x + s[ch][i][0];
                    s[ch][i][0] = (r[i][1][d] * x) - (r[i][3][d] * y) + s[ch][i][1];
                    s[ch][i][1] = (r[i][2][d] * x) - (r[i][4][d] * y);
                    x = y;
                }
                out[ch][k] = x;
            }
        }
        for (int ch = 0; ch < numChannels; ++ch)
            for (size_t i = 0; i < numStages; ++i)
                for (size_t j = 0; j < 2; ++j)
                    (*cascades[ch])[i].state[j] = s[ch][i][j];
    }

    std::array<float, 5> c { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f }; // b0, b1, b2, a1, a2 over a0
    std::array<float, 2> state {};
    int designedOrder = 2;
};
