#pragma once

#include "ModuleFrame.h"

// Tremolo: one sine oscillator, advanced on channel 0, swings every channel's gain between
// 1 - depth and 1.
class TremoloModule
{
public:
    static constexpr EffectModuleId id = EffectModuleId::tremolo;
    ModuleFrame frame { id };

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();
    void process (const ModuleRun& run) noexcept;

    float getPhase() const noexcept { return phase; }

private:
    // The oscillator's gain for each sample of a span, into gains. The phase is shared state: it
    // advances on channel 0's span, and the others take it as channel 0 left it.
    void lfoGains (const EffectSpan& span, const Knob& speed, const Knob& depth, float* gains) noexcept;

    float phase = 0.0f;
};
