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
    ModuleFrame frame { EffectModuleId::distortion };

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();
    float processSample (float x, int channel, int stutterPos, int stutterLen, int refreshPos, int refreshLen);

    // Gives both channels the three designs for a Tone in percent; the filters keep their state.
    void updateToneFilters (float tone) noexcept;

    // The fold stage alone and the whole shaper, for Drive as a fraction 0..1.
    static float fold (float y, float drive) noexcept;
    static float shape (float y, float drive) noexcept;

private:
    using Pair = std::array<BiquadStage, 2>;
    float processWet (float xin, int channel, float p) noexcept;

    Pair highPass, peak, lowPass;
    float designedTone = -1.0f;
};
