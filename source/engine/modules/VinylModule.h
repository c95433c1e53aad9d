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

    ModuleFrame frame { EffectModuleId::vinyl };

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();
    // frameIndex: the sample frame's index within the host block.
    float processSample (float x, int channel, int stutterPos, int stutterLen, int refreshPos, int refreshLen, int frameIndex);

    // Adds one frame of noise at Age a (0..1) to the two accumulators.
    void generateNoise (float a, float& left, float& right) noexcept;

    const EdgeRamp& getRamp() const noexcept { return ramp; }

private:
    float noiseFor (int channel, int frameIndex, float a) noexcept;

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
