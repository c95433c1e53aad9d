#pragma once

#include <array>
#include "BiquadStage.h"
#include "ModuleFrame.h"

// Telephone band: a high-pass, a bell cut at 1200 Hz and a low-pass in series on channels 0
// and 1. Peak pulls the band edges inwards and raises the resonance.
class TelephoneModule
{
public:
    static constexpr EffectModuleId id = EffectModuleId::telephone;
    ModuleFrame frame { id };

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();
    void process (const ModuleRun& run) noexcept;

    // Designs the three filters for a Peak value and hands them to both channels.
    void updateFilters (float peak) noexcept;

private:
    // The high-pass, the bell and the low-pass of one channel, in that order.
    using Band = std::array<BiquadStage, 3>;
    using Designs = std::array<BiquadStage::Normalised, 3>;

    // The designs depend on Peak only through its clamped fraction t.
    static float fractionOf (float peak) noexcept { return juce::jlimit (0.0f, 100.0f, peak) * 0.01f; }
    // The designs of count fractions into out.
    void design (const float* fractions, int count, Designs* out) const noexcept;
    void setDesigns (const Designs& designs) noexcept;
    // A span while Peak sweeps: each new t is designed once, for both channels, and each channel
    // runs its band with the design each of its samples calls for.
    void processSweptSpan (const EffectSpan& span, const Knob& peak) noexcept;

    std::array<Band, 2> bands;
    float designedFraction = -1.0f;
};
