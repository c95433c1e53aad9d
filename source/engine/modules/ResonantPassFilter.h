#pragma once

#include <array>
#include <cstring>
#include <limits>
#include "BiquadStage.h"
#include "ModuleFrame.h"

// The shared body of the low-pass and high-pass modules: smoothed Freq and Q, a slope of five
// steps built from four cascaded stages (one cascade for even channels, one for odd), and a
// cubic clipper after the cascade.
class ResonantPassFilter
{
public:
    enum class Type { lowPass, highPass };
    using Cascade = std::array<BiquadStage, 4>;
    // The four stages' coefficients, normalised.
    using Design = std::array<BiquadStage::Normalised, 4>;

    // Where the module's frame stores Freq (its twin next to it), Q (likewise) and Slope.
    struct KnobSlots { int freq, q, slope; };

    ResonantPassFilter (Type filterType, KnobSlots knobSlots) : type (filterType), slots (knobSlots) {}

    // The module's whole run: frame skeleton, gained crossfade, this filter as the effect.
    void process (ModuleFrame& frame, const ModuleRun& run) noexcept;

    void prepare (double sampleRate);
    // Clears both cascades and designs them for the frame's knob values (after a switch-on, the
    // values from before the edit), without a ramp.
    void reset (const ModuleFrame& frame) noexcept;

    void updateCoefficients (float freq, float q, int slope) noexcept;
    void designCascade (Cascade& cascade, float freq, float q, int slope) noexcept;
    static float softClip (float y) noexcept
    {
        const float a = std::abs (y);
        // Above full scale the cubic would fold back and change sign; hold it at full scale instead.
        const float shaped = a >= 1.0f ? 1.0f : 1.5f * a - 0.5f * a * a * a;
        const float signedShape = y < 0.0f ? -shaped : shaped;
        return a <= 0.667f ? y : signedShape;
    }

    // The frequency and Q a request would be designed at.
    float limitFrequency (float freq) const noexcept;
    static float limitQ (float q) noexcept { return juce::jlimit (0.1f, 18.0f, q); }

private:
    // Room for one design per call of a span, and the design the cascades hold when it starts.
    static constexpr int maxCalls = EffectSpan::maxSamples * EffectSpan::maxChannels;
    template <int capacity>
    using DesignTable = BiquadStage::DesignTable<4, capacity>;

    // What the cascades' design was worked out from: frequency and Q as limited, and the slope.
    struct DesignInputs
    {
        float freq = std::numeric_limits<float>::quiet_NaN(), q = std::numeric_limits<float>::quiet_NaN();
        int slope = -1;

        // Bit for bit: then the design would come out the same again.
        bool sameAs (const DesignInputs& other) const noexcept
        {
            return slope == other.slope && sameBits (freq, other.freq) && sameBits (q, other.q);
        }
        static bool sameBits (float a, float b) noexcept { return std::memcmp (&a, &b, sizeof (float)) == 0; }
    };

    // The Freq and Q smoothers, shared by both channels, and the values last designed for.
    struct Glide
    {
        juce::SmoothedValue<float> freq, q;
        float lastFrequency = 0.0f, lastQ = 0.0f;
        int lastSlope = -1;

        // One step toward the knobs: true when Freq, Q or Slope moved enough to redesign, and
        // then the last values are the ones to design for.
        bool step (float freqTarget, float qTarget, int slope) noexcept;
        // The same decision for values already stepped.
        bool moved (float fs, float qs, int slope) noexcept;
        // Q neither sweeps toward a new target nor glides: every step gives its target.
        bool qRestsAt (float qTarget) const noexcept { return ! q.isSmoothing() && q.getTargetValue() == qTarget; }
        // Then every step until the knobs move gives these same values: only the first can redesign.
        bool restsAt (float freqTarget, float qTarget) const noexcept;
    };

    // One smoother step toward the knobs, with a redesign when Freq, Q or Slope moved.
    void step (float freq, float q, int slope) noexcept;
    // The design of a cascade for a frequency and Q already limited, and a slope of 0..4; and
    // that design written into a cascade's stages.
    Design designFor (float freq, float q, int slope) const noexcept;
    // The same for designs from..to-1 of a table, from their frequencies and Qs.
    template <int capacity>
    void designInto (DesignTable<capacity>& designs, const float* freqs, const float* qs, int from, int to, int slope) const noexcept;
    template <int capacity, typename QOf>
    void designPasses (DesignTable<capacity>& designs, size_t stage, const float* t, QOf&& qOf, int from, int to) const noexcept;
    static void writeDesign (Cascade& cascade, const Design& design, int slope) noexcept;
    // x through the channel's cascade, before the clipper.
    float runCascade (float x, int channel) noexcept;
    // The effect over a stretch of samples of the run's channels (mix on throughout).
    void processStretch (const EffectSpan& span, const Knob& freq, const Knob& q, int slope) noexcept;
    // The same while the smoothers move, so the design may change at every call.
    void processSweep (const EffectSpan& span, const Knob& freq, const Knob& q, int slope) noexcept;
    // processSweep's glide over the span's calls: the frequencies and Qs of the designs due, and
    // for each call the design it runs with. With qRests, Q stays at its target throughout.
    template <bool qRests>
    int glideOver (const EffectSpan& span, const Knob& freq, const Knob& q, int slope, float* freqs, float* qs, int* which) noexcept;

    Type type;
    KnobSlots slots;
    float sampleRate = 0.0f;
    std::array<Cascade, 2> cascades;
    Glide glide;
    DesignInputs designed;
};
