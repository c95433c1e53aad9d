#pragma once

#include "ResonantPassFilter.h"

// Resonant high-pass filter with a slope of five steps and a clipper after the cascade.
class HipassModule
{
public:
    static constexpr EffectModuleId id = EffectModuleId::hipass;
    ModuleFrame frame { id };
    ResonantPassFilter filter { ResonantPassFilter::Type::highPass,
                                { slotOf (ParamIndex::hipassFreq), slotOf (ParamIndex::hipassQ), slotOf (ParamIndex::hipassSlope) } };

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();
    void process (const ModuleRun& run) noexcept;
};
