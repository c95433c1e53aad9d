#pragma once

#include "ResonantPassFilter.h"

// Resonant low-pass filter with a slope of five steps and a clipper after the cascade.
class LopassModule
{
public:
    ModuleFrame frame { EffectModuleId::lopass };
    ResonantPassFilter filter { ResonantPassFilter::Type::lowPass,
                                { slotOf (ParamIndex::lopassFreq), slotOf (ParamIndex::lopassQ), slotOf (ParamIndex::lopassSlope) } };

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();
    float processSample (float x, int channel, int stutterPos, int stutterLen, int refreshPos, int refreshLen);
};
