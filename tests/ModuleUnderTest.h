#pragma once

#include <functional>
#include <string>
#include "engine/EffectEngine.h"

// One module of an engine behind a uniform call, so one suite can run over all 24.
struct ModuleUnderTest
{
    std::string name;
    int id;
    ModuleFrame* frame;
    std::function<void (const juce::dsp::ProcessSpec&)> prepare;
    std::function<void()> reset;
    std::function<float (float x, int channel, const SlicePosition& pos)> process;
    // Seeds every noise generator of the module, so that two instances draw the same noise.
    std::function<void (std::uint32_t seed)> seedNoise;
};

std::vector<ModuleUnderTest> allModules (EffectEngine& engine);
