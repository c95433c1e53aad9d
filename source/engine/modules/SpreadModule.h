#pragma once

#include <array>
#include "BiquadStage.h"
#include "LinearDelayLine.h"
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
    // The most calls (frames times channels) worked out together.
    static constexpr int maxCalls = 128;

    float delayFromWidth (float width) const noexcept;
    void setDelayFromWidth (float width) noexcept;

    int numChannels = 2;
    juce::SmoothedValue<float> widthSmoother, mixSmoother;
    LinearDelayLine delayLine;
    LinearDelayLine::Tap delayTap;
    BiquadStage midHighPass;
    std::array<float, 2> latestInput {};
    std::array<int, 2> inputSeen {};
    float delaySamples = -1.0f;
};
