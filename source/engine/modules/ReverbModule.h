#pragma once

#include <array>
#include <vector>
#include "ModuleFrame.h"
#include "ReverbAllpass.h"
#include "ReverbComb.h"
#include "ReverbPreDelay.h"

// Freeverb-style reverberator behind a pre-delay: eight parallel lowpass-feedback combs and four
// series all-passes per side, tuned to the sample rate. A single network serves both channels:
// every call feeds it, so a stereo input runs it at twice the frame rate, left and right in turn,
// and the channel only picks which side's output comes back.
class ReverbModule
{
public:
    static constexpr int numCombs = 8, numAllpasses = 4;

    static constexpr EffectModuleId id = EffectModuleId::reverb;
    ModuleFrame frame { id };

    // Allocates the network's buffers for the rate: call with the audio stopped.
    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();
    void process (const ModuleRun& run) noexcept;

    // Applied values, for inspection.
    float getCombFeedback() const noexcept { return combs[0][0].getFeedback(); }
    float getCombDamping() const noexcept { return combs[0][0].getDamping(); }
    int getCombSize (int side, int comb) const noexcept { return combs[(size_t) side][(size_t) comb].getSize(); }
    int getAllpassSize (int side, int allpass) const noexcept { return allpasses[(size_t) side][(size_t) allpass].getSize(); }
    int getPreDelaySamples() const noexcept { return preDelay.getDelay(); }
    int getPreDelayCapacity() const noexcept { return preDelay.getMaxDelay(); }

private:
    void updateBufferSizes (float rate);
    void followKnobs() noexcept;
    void updateDamping() noexcept;
    float runNetwork (float xin, int side) noexcept;

    int lastPreDelaySamples = -1;
    float lastPreDelayMs = -1.0f;
    float lastTail = -1.0f, lastPreDelay = -1.0f, lastDiffuse = -1.0f, lastMix = -1.0f;
    float roomSize = 0.2f, damping = 0.3f, preDelayMs = 0.0f;
    float gain = 0.015f, roomsize = 0.5f, damp = 0.5f;
    float wet = 1.0f / 3.0f, dry = 0.0f;

    std::array<std::array<ReverbComb, numCombs>, 2> combs;
    std::array<std::array<ReverbAllpass, numAllpasses>, 2> allpasses;
    std::vector<float> networkMemory;
    ReverbPreDelay preDelay;
    juce::SmoothedValue<float> roomSmoother, dampingSmoother, preDelaySmoother;
};
