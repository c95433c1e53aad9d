#pragma once

#include <array>
#include "ModuleFrame.h"

// Noise gate: a per-channel envelope opens while the gained input is above the threshold and
// closes below it, with attack and release time constants. Channels 0 and 1 only.
class GateModule
{
public:
    ModuleFrame frame { EffectModuleId::gate };

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();
    float processSample (float x, int channel, int stutterPos, int stutterLen, int refreshPos, int refreshLen);

    // Recomputes both envelope coefficients from times in milliseconds.
    void setTimeConstants (float attackMs, float releaseMs) noexcept;

    float getAttackCoefficient() const noexcept { return attackCoefficient; }
    float getReleaseCoefficient() const noexcept { return releaseCoefficient; }
    float getEnvelope (int channel) const noexcept { return envelope[(size_t) (channel & 1)]; }

private:
    float coefficientFor (float ms) const noexcept;
    float runEnvelope (float xin, int channel, float p) noexcept;

    std::array<float, 2> envelope {};
    float attackCoefficient = 0.0f, releaseCoefficient = 0.0f;
    float lastAttackMs = -1.0f, lastReleaseMs = -1.0f;
};
