#pragma once

#include "ModuleFrame.h"

// Runs once per block after the chain. Its limiting stage is not built yet: the frame's gains
// and mix law apply to the unchanged signal.
class LimiterModule
{
public:
    static constexpr EffectModuleId id = EffectModuleId::limiter;
    ModuleFrame frame { id };

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();
    // after: the engine's positions and lengths as they stand after the block.
    void processBlock (juce::AudioBuffer<float>& buffer, const SlicePosition& after) noexcept;
};
