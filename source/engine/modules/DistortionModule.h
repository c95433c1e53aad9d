#pragma once

#include <array>
#include "BiquadStage.h"
#include "ModuleFrame.h"

// Hard distortion: a Tone-dependent high-pass before five waveshaping stages driven by Drive
// (fold, exponential knee, cubic, odd harmonics, low-level fade), and a Tone-dependent peak and
// low-pass after them. Channels 0 and 1 only; the dry signal is the untouched input.
class DistortionModule
{
public:
    static constexpr EffectModuleId id = EffectModuleId::distortion;
    ModuleFrame frame { id };

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();
    void process (const ModuleRun& run) noexcept;

    // Gives both channels the three designs for a Tone in percent; the filters keep their state.
    void updateToneFilters (float tone) noexcept;

    // The fold stage alone and the whole shaper, for Drive as a fraction 0..1.
    static float fold (float y, float drive) noexcept;
    static float shape (float y, float drive) noexcept;

private:
    // The designs for one Tone: the high-pass before the shaper; the peak and low-pass after.
    using BeforeDesign = std::array<BiquadStage::Normalised, 1>;
    using AfterDesign = std::array<BiquadStage::Normalised, 2>;
    struct ToneDesigns
    {
        BeforeDesign before[EffectSpan::maxSamples + 1];
        AfterDesign after[EffectSpan::maxSamples + 1];
        int which[EffectSpan::maxSamples]; // the entry each sample of a stretch runs with
    };
    void designFor (float tone, BeforeDesign& beforeDesign, AfterDesign& afterDesign) const noexcept;
    // Each sample's designs for a stretch whose Tone sweeps; the filters left with the last.
    void designSweep (const EffectSpan& span, const Knob& tone, ToneDesigns& designs) noexcept;

    // The wet signal over a stretch of channels firstChannel.. (mix on throughout).
    void processStretch (const EffectSpan& span, const Knob& drive, const Knob& tone) noexcept;
    // One channel's filtered samples through the shaper, in place: sample k with gains[k] and
    // Drive fractions[k].
    static void shapeRow (float* y, const float* gains, const float* fractions, int count) noexcept;

    // Per channel: the high-pass before the shaper; the peak, then the low-pass after it.
    std::array<std::array<BiquadStage, 1>, 2> before;
    std::array<std::array<BiquadStage, 2>, 2> after;
    float designedTone = -1.0f;

    // The drive's gain before the shaper and level after it.
    struct ScaledDrive
    {
        float fraction = 0.0f, gain = 1.0f, level = 1.0f;
    };
    static ScaledDrive scalingOf (float drive) noexcept;
};
