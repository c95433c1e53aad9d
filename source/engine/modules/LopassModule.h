#pragma once

#include "ResonantPassFilter.h"

// Resonant low-pass filter with a slope of five steps and a clipper after the cascade.
class LopassModule
{
public:
    static constexpr EffectModuleId id = EffectModuleId::lopass;
    ModuleFrame frame { id };
    ResonantPassFilter filter { ResonantPassFilter::Type::lowPass,
                                { slotOf (ParamIndex::lopassFreq), slotOf (ParamIndex::lopassQ), slotOf (ParamIndex::lopassSlope) } };

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();
    void process (const ModuleRun& run) noexcept;
};
