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
    struct Band
    {
        BiquadStage highPass, bell, lowPass;
        float process (float x) noexcept { return lowPass.processSample (bell.processSample (highPass.processSample (x))); }
    };

    std::array<Band, 2> bands;
    float designedPeak = -1.0f;
};
