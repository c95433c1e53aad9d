#pragma once

#include <array>
#include "../EdgeRamp.h"
#include "ModuleFrame.h"
#include "SidechainShapes.h"

// Ducking without a sidechain input: the signal is multiplied by one of seven one-second gain
// shapes stretched over the current slice or cycle, with a volume and 10 ms edge ramps on top.
// Its four knobs glide through 50 ms smoothers.
class SidechainModule
{
public:
    static constexpr int numShapes = SidechainShapes::numShapes;

    SidechainModule();

    static constexpr EffectModuleId id = EffectModuleId::sidechain;
    ModuleFrame frame { id };

    void prepare (const juce::dsp::ProcessSpec& spec);
    // A change of Follow mode restarts the smoothers; the reset itself runs on the audio thread.
    void setFollowMode (int mode) noexcept;
    void reset();
    // The shape spans the engine's slice (or cycle) length: the run's lengths.
    void process (const ModuleRun& run) noexcept;

    const juce::AudioBuffer<float>& getShapeBuffer (int index) const noexcept;
    // The gain of a shape at a position of a slice or cycle of len samples: the whole shape
    // spans len, read with linear interpolation.
    float readShape (int shapeIndex, int pos, int len) const noexcept;

private:
    // Smoother steps (frames times channels) worked out ahead at a time.
    static constexpr int maxSteps = 128;

    static constexpr size_t numSmoothers = 4;

    // Each smoother stepped stepsPerTarget times toward each of count targets, its values in
    // its row of values. Returns which smoothers moved: the row of one that did not holds one
    // value throughout.
    static std::array<bool, numSmoothers> stepSmoothers (std::array<juce::SmoothedValue<float>*, numSmoothers> smoothers,
                                                         const float (*targets)[maxSteps], int count, int stepsPerTarget,
                                                         float (*values)[maxSteps]) noexcept;

    // readShape for count consecutive positions from pos, into out.
    void readShapes (int shapeIndex, int pos, int len, int count, float* out) const noexcept;

    EdgeRamp edgeRamp;
    CachedGain volumeGain;
    juce::SmoothedValue<float> mixSmoother, volSmoother, inputSmoother, outputSmoother;
    const SidechainShapes* shapes;
};
