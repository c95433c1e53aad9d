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

    // The delay in samples at the current phases for Wow and Flutter in percent.
    float delayFor (float wow, float flutter) const noexcept;

    RuntimeRandom& getRandom() noexcept { return random; }

private:
    void updateFilters() noexcept;
    float frameDelay (float wow, float flutter) noexcept;
    void updateShaping (float wow, float flutter) noexcept;
    float processWet (float xin, int channel, float wow, float flutter) noexcept;

    // Per channel: the last 10 ms and two samples of the band-limited signal, written forward.
    std::array<std::vector<float>, 2> delayLine;
    int ringSize = 0;
    std::array<int, 2> writeIndex {};
    std::array<BiquadStage, 2> lowPass, highPass;
    float wowPhase = 0.0f, flutterPhase = 0.0f;
    float wowIncrement = 0.0f, flutterIncrement = 0.0f;
    std::array<float, 2> noisePhase {};

    // The last swing worked out and what it was worked out from.
    struct Swing
    {
        float wowPhase = -1.0f, flutterPhase = -1.0f, wow = 0.0f, flutter = 0.0f, delay = 1.0f;
    };
    Swing swing;

    // What the saturation and the noise make of Wow and Flutter, for the last values seen.
    struct Shaping
    {
        float wow = -1.0f, flutter = -1.0f;
        bool saturates = false, noisy = false;
        float driveGain = 1.0f, makeUp = 1.0f, noiseStep = 0.0f, noiseLevel = 0.0f;
    };
    Shaping shaping;
    RuntimeRandom random;
};
