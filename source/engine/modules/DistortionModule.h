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
    float processWet (float xin, int channel, float drive, float tone) noexcept;
    void scaleDrive (float drive) noexcept;
    // The wet signal over a stretch of channels firstChannel.. (mix on throughout).
    void processStretch (const EffectSpan& span, const Knob& drive, const Knob& tone) noexcept;

    // Per channel: the high-pass before the shaper; the peak, then the low-pass after it.
    std::array<std::array<BiquadStage, 1>, 2> before;
    std::array<std::array<BiquadStage, 2>, 2> after;
    float designedTone = -1.0f;

    // The drive's gain before the shaper and level after it.
    struct ScaledDrive
    {
        float drive = -1.0f, fraction = 0.0f, gain = 1.0f, level = 1.0f;
    };
    static ScaledDrive scalingOf (float drive) noexcept;
    ScaledDrive scaled;
};
