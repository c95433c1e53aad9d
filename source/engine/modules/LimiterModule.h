#pragma once

#include "ModuleFrame.h"

// Runs once per block after the per-sample chain. Its limiting stage is not built yet: the
// frame's gains and mix law apply to the unchanged signal.
class LimiterModule
{
public:
    ModuleFrame frame { EffectModuleId::limiter };

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();
    void process (juce::AudioBuffer<float>& buffer, int stutterPos, int stutterLen, int refreshPos, int refreshLen);
};
