#pragma once

#include <array>
#include "../EdgeRamp.h"
#include "BiquadStage.h"
#include "ModuleFrame.h"
#include "RuntimeRandom.h"
#include "SmoothNoise.h"

// Record-surface noise scaled by Age: slow random crackle, random clicks and a filtered hiss,
// one stereo pair per sample frame, with 10 ms edge fades at the slice or cycle edges its
// Follow mode names. A stereo result is held within -1..1.
class VinylModule
{
public:
    VinylModule();

    static constexpr EffectModuleId id = EffectModuleId::vinyl;
    ModuleFrame frame { id };

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();
    void process (const ModuleRun& run) noexcept;

    // Adds one frame of noise at Age a (0..1) to the two accumulators.
    void generateNoise (float a, float& left, float& right) noexcept;

    const EdgeRamp& getRamp() const noexcept { return ramp; }

    // Restarts the noise from a seed in place of the clock, so two instances can draw alike.
    void seedNoise (std::uint32_t seed) noexcept;

private:
    // This channel's half of the noise pair of the frame at frameIndex within the host block.
    float noiseFor (int channel, int frameIndex, float a) noexcept;
    // The noisy signal with the edge fades of the Follow mode at a position.
    float fade (float y, int mode, const SlicePosition& pos) const noexcept;

    int numChannels = 2;
    EdgeRamp ramp;
    std::array<SmoothNoise, 2> crackleNoise {};
    std::array<float, 2> crackleEnvelope {}, previousCrackle {};
    float decay = 0.0f;
    std::array<BiquadStage, 2> hissFilter;

    // Each instance has its own clock-seeded generator, and its own stand-in for the C
    // runtime's draws seeded from it, so no two instances make the same noise.
    juce::Random random;
    RuntimeRandom runtimeRandom;

    // The stereo pair of the current frame and which channels have taken their half of it.
    int lastFrameIndex = -1;
    std::array<float, 2> frameNoise {};
    std::array<bool, 2> taken {};
};
