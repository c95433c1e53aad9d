#pragma once

#include <array>
#include "ModuleFrame.h"

// Noise gate: a per-channel envelope opens while the gained input is above the threshold and
// closes below it, with attack and release time constants. Channels 0 and 1 only.
class GateModule
{
public:
    static constexpr EffectModuleId id = EffectModuleId::gate;
    ModuleFrame frame { id };

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();
    void process (const ModuleRun& run) noexcept;

    // Recomputes both envelope coefficients from times in milliseconds.
    void setTimeConstants (float attackMs, float releaseMs) noexcept;

    float getAttackCoefficient() const noexcept { return attackCoefficient; }
    float getReleaseCoefficient() const noexcept { return releaseCoefficient; }
    float getEnvelope (int channel) const noexcept { return envelope[(size_t) (channel & 1)]; }

    // Whether a gained input level lies above a threshold in dB, measured as the level in dB
    // would be. For thresholds within a known range, levels well away from it are decided
    // without the log; only the narrow band around the range needs it.
    class LevelTest
    {
    public:
        void setThresholdRange (float lowDb, float highDb) noexcept;
        bool isAbove (float level, float thresholdDb) const noexcept;

    private:
        float low = 0.0f, high = 0.0f, surelyBelow = 0.0f, surelyAbove = 0.0f;
        bool valid = false;
    };

private:
    float coefficientFor (float ms) const noexcept;
    float runEnvelope (float xin, int channel, bool open, float attackMs, float releaseMs) noexcept;

    std::array<float, 2> envelope {};
    float attackCoefficient = 0.0f, releaseCoefficient = 0.0f;
    float lastAttackMs = -1.0f, lastReleaseMs = -1.0f;
    LevelTest levelTest;
};
