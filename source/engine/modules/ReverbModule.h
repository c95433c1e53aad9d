#pragma once

#include <array>
#include "ModuleFrame.h"
#include "ReverbNetwork.h"
#include "ReverbPreDelay.h"

// Freeverb-style reverberator behind a pre-delay: eight parallel lowpass-feedback combs and four
// series all-passes per side, tuned to the sample rate. A single network serves both channels:
// every call feeds it, so a stereo input runs it at twice the frame rate, left and right in turn,
// and the channel only picks which side's output comes back.
class ReverbModule
{
public:
    static constexpr EffectModuleId id = EffectModuleId::reverb;
    ModuleFrame frame { id };

    // Allocates the network's buffers for the rate: call with the audio stopped.
    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();
    void process (const ModuleRun& run) noexcept;

    // Applied values, for inspection.
    float getCombFeedback() const noexcept { return network.comb (0, 0).getFeedback(); }
    float getCombDamping() const noexcept { return network.comb (0, 0).getDamping(); }
    int getCombSize (int side, int comb) const noexcept { return network.comb (side, comb).getSize(); }
    int getAllpassSize (int side, int allpass) const noexcept { return network.allpass (side, allpass).getSize(); }
    int getPreDelaySamples() const noexcept { return preDelay.getDelay(); }
    int getPreDelayCapacity() const noexcept { return preDelay.getMaxDelay(); }

private:
    void followKnobs() noexcept;
    void applyRoomAndDamping (float r, float d) noexcept;
    void updateDamping() noexcept;
    int callsWithSteadyCombs (int limit) noexcept;
    float preDelayed (float xin) noexcept;
    float runNetwork (float xin, int side) noexcept;
    float runChunked (float xin, int side, int callsLeft) noexcept;
    void commitChunk() noexcept;

    int lastPreDelaySamples = -1;
    float lastPreDelayMs = -1.0f;
    float lastTail = -1.0f, lastPreDelay = -1.0f, lastDiffuse = -1.0f, lastMix = -1.0f;
    float roomSize = 0.2f, damping = 0.3f, preDelayMs = 0.0f;
    float gain = 0.015f, roomsize = 0.5f, damp = 0.5f;
    float wet = 1.0f / 3.0f, dry = 0.0f;

    ReverbNetwork network;
    // The network's inputs for the chunk of calls under way.
    std::array<float, ReverbNetwork::maxChunk> chunkInput {};
    int chunkUsed = 0, chunkLength = 0;
    // The room and damping smoothers glide over the chunk, so its calls still step them; the
    // pre-delay stood still when the chunk began, so its smoother has nothing to step.
    bool chunkGlides = false, preDelayStill = false;
    ReverbPreDelay preDelay;
    juce::SmoothedValue<float> roomSmoother, dampingSmoother, preDelaySmoother;
};
