#pragma once

#include <array>
#include "BiquadStage.h"
#include "ModuleFrame.h"
#include "PeakFilterDesign.h"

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
    // Room for a design per sample of a span, and the one the bands hold when it starts.
    static constexpr int maxDesigns = EffectSpan::maxSamples + 1;
    using DesignTable = BiquadStage::DesignTable<3, maxDesigns>;

    // The designs depend on Peak only through its clamped fraction t.
    static float fractionOf (float peak) noexcept { return juce::jlimit (0.0f, 100.0f, peak) * 0.01f; }
    // The designs of fractions[from..to-1] into the same entries of the table.
    void design (const float* fractions, int from, int to, DesignTable& out) const noexcept;
    // Entry d of the table handed to both channels.
    void setDesigns (const DesignTable& designs, int d) noexcept;
    // A span while Peak sweeps: each new t is designed once, for both channels, and each channel
    // runs its band with the design each of its samples calls for.
    void processSweptSpan (const EffectSpan& span, const Knob& peak) noexcept;

    std::array<Band, 2> bands;
    PeakFilterDesign bell;
    float designedFraction = -1.0f;
};
