#pragma once

#include <array>
#include <vector>
#include "BiquadStage.h"
#include "ModuleFrame.h"
#include "RuntimeRandom.h"

// Tape machine: band limiting, gentle saturation, a short delay swung by wow (0.5 Hz) and
// flutter (15 Hz with harmonics) around one sample, and a faint modulated noise that follows
// Wow. Channels 0 and 1 only; the phases of the swing advance once per sample frame.
class TapesimModule
{
public:
    static constexpr EffectModuleId id = EffectModuleId::tapesim;
    ModuleFrame frame { id };

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();
    void process (const ModuleRun& run) noexcept;

    RuntimeRandom& getRandom() noexcept { return random; }

private:
    using Cascade = std::array<BiquadStage, 2>;

    void updateFilters() noexcept;
    // The delay at given phases of the swing.
    float delayAt (float atWowPhase, float atFlutterPhase, float wow, float flutter) const noexcept;
    // The wet signal over a stretch of samples of channels firstChannel.. (mix on throughout).
    void processStretch (const EffectSpan& span, const Knob& wowKnob, const Knob& flutterKnob) noexcept;

    // Per channel: the last 10 ms and two samples of the band-limited signal, written forward.
    std::array<std::vector<float>, 2> delayLine;
    int ringSize = 0;
    std::array<int, 2> writeIndex {};
    // Per channel: the high-pass, then the low-pass.
    std::array<Cascade, 2> bandLimit;
    float wowPhase = 0.0f, flutterPhase = 0.0f;
    float wowIncrement = 0.0f, flutterIncrement = 0.0f;
    std::array<float, 2> noisePhase {};
    RuntimeRandom random;
};
