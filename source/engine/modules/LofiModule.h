#pragma once

#include <array>
#include "ModuleFrame.h"

// Sample-rate reducer: Degrade sets how long each gained input sample is held, from no hold up
// to one new sample in every 20. Its gains have no silence floor, its dry part is the raw
// input, and its hold state lives as long as the module.
class LofiModule
{
public:
    static constexpr EffectModuleId id = EffectModuleId::lofi;
    ModuleFrame frame { id };

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();
    void process (const ModuleRun& run) noexcept;

    // Samples a taken sample is held beyond the one it is taken at, for a Degrade in percent;
    // 0 where the signal passes unheld.
    static int holdLength (float degrade) noexcept;

private:
    // 10^(dB / 20) without a floor, recomputed only when the decibel value moves.
    struct PlainGain
    {
        float operator() (float dB) noexcept;
        float lastDb = 0.0f, lastGain = 1.0f;
    };

    // The hold length for a Degrade.
    int holdFor (float degrade) noexcept
    {
        return degrade >= holdLow && degrade <= holdHigh ? lastHold : newHoldFor (degrade);
    }
    // The same for a Degrade outside holdLow..holdHigh, which then become the bounds of its hold.
    int newHoldFor (float degrade) noexcept;

    int numChannels = 2;
    // Degrade values from holdLow to holdHigh all give lastHold.
    float holdLow = 0.0f, holdHigh = 0.0f;
    int lastHold = 0;
    std::array<float, 2> heldSample {};
    std::array<int, 2> holdCounter {};
    PlainGain inputGain, outputGain;
};
