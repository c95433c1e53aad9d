#pragma once

#include <vector>
#include "BiquadStage.h"
#include "ModuleFrame.h"

// Exciter: high-passes each prepared channel, drives the high band into tanh and adds it on top
// of the input. Amt is stored but does not enter the sound.
class ExciterModule
{
public:
    static constexpr EffectModuleId id = EffectModuleId::exciter;
    // Its knobs sweep as soon as a twin is a millionth away from its value.
    ModuleFrame frame { id, 1.0e-6f };

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();
    void process (const ModuleRun& run) noexcept;

    // Designs the high-pass of one channel for a frequency (clamped to 1 to 20 kHz).
    void updateFilter (int channel, float freq) noexcept;

private:
    int numChannels = 0;
    std::vector<BiquadStage> highPass;
    std::vector<float> designedFreq;
};
