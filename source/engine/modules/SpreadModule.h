#pragma once

#include "ModuleFrame.h"

// Its effect stage is not built yet: the frame's gains and mix law apply to the unchanged signal.
class SpreadModule
{
public:
    static constexpr EffectModuleId id = EffectModuleId::spread;
    ModuleFrame frame { id };

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();
    void process (const ModuleRun& run) noexcept;
};
