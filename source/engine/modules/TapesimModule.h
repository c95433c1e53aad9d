#pragma once

#include "ModuleFrame.h"

// Its effect stage is not built yet: the frame's gains and mix law apply to the unchanged signal.
class TapesimModule
{
public:
    ModuleFrame frame { EffectModuleId::tapesim };

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();
    float processSample (float x, int channel, int stutterPos, int stutterLen, int refreshPos, int refreshLen);
};
