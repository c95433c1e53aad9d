#pragma once

#include "ResonantPassFilter.h"

// Resonant high-pass filter with a slope of five steps and a clipper after the cascade.
class HipassModule
{
public:
    ModuleFrame frame { EffectModuleId::hipass };
    ResonantPassFilter filter { ResonantPassFilter::Type::highPass,
                                { slotOf (ParamIndex::hipassFreq), slotOf (ParamIndex::hipassQ), slotOf (ParamIndex::hipassSlope) } };

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();
    float processSample (float x, int channel, int stutterPos, int stutterLen, int refreshPos, int refreshLen);
};
