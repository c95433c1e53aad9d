#pragma once

#include "../EdgeRamp.h"
#include "ModuleFrame.h"

// Volume sweep: over each slice or cycle the volume moves from its value to its Range value
// along the chosen curve, with 10 ms edge ramps. It keeps no running state
// beyond a cache of its volume gain.
class FadeModule
{
public:
    enum Curve { linear = 0, quadratic = 1, sCurve = 2 };

    static constexpr EffectModuleId id = EffectModuleId::fade;
    ModuleFrame frame { id };

    void prepare (const juce::dsp::ProcessSpec& spec);
    // Nothing to clear; present so the engine can treat every module alike.
    void reset() {}
    void process (const ModuleRun& run) noexcept;

    static float applyCurve (float p, int curve) noexcept;

    // The Follow progress of the fade's knobs, reshaped by the selected curve.
    float getCurvedProgress (const SlicePosition& pos) const noexcept;

private:
    EdgeRamp edgeRamp;
    CachedGain volumeGain;
};
