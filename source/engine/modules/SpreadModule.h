#pragma once

#include <array>
#include "BiquadStage.h"
#include "ModuleFrame.h"

// Stereo spread: the mid of the channels' latest inputs, high-passed at 10 Hz and delayed by 2 to
// 8.5 ms by Width, is added to even channels and taken from odd ones. Width and Mix glide over
// 20 ms, and the module always runs: it has no mix-off shortcut.
class SpreadModule
{
public:
    static constexpr EffectModuleId id = EffectModuleId::spread;
    ModuleFrame frame { id };

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();
    void process (const ModuleRun& run) noexcept;

    float getCurrentDelay() const noexcept { return delaySamples; }

private:
    float processSample (float xin, int channel, float outGain) noexcept;
    void setDelayFromWidth (float width) noexcept;

    int numChannels = 2;
    juce::SmoothedValue<float> widthSmoother, mixSmoother;
    juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear> delayLine;
    BiquadStage midHighPass;
    std::array<float, 2> latestInput {};
    std::array<int, 2> inputSeen {};
    float delaySamples = -1.0f;
};
