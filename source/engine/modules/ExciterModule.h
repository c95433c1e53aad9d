#pragma once

#include <array>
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
    using HighPass = std::array<BiquadStage, 1>;
    // A design slot for each channel's own design as a span starts, then one for each sample.
    static constexpr int maxDesigns = EffectSpan::maxChannels + EffectSpan::maxSamples;

    // The effect over a stretch of samples: each channel redesigns wherever the frequency differs
    // from the one its design was made for, and equal frequencies share one design.
    void processSpan (const EffectSpan& span, const Knob& freq) noexcept;
    // tan of the frequency as the design takes it, and the design from that.
    float prewarpOf (float freq) const noexcept;
    static BiquadStage::SecondOrder designFromPrewarp (float t) noexcept;

    int numChannels = 0;
    std::vector<HighPass> highPass;
    std::vector<float> designedFreq;
};
