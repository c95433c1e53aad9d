#pragma once

#include <array>
#include "BiquadStage.h"
#include "ModuleFrame.h"

// Warm, tape-like saturator: a low shelf that grows with Warmth colours the gained input, then
// drive, knee, warmth and limit stages bend it and a fixed make-up gain restores the level.
// Channels 0 and 1 only; the dry signal is the untouched input.
class SaturationModule
{
public:
    static constexpr EffectModuleId id = EffectModuleId::saturation;
    ModuleFrame frame { id };

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();
    void process (const ModuleRun& run) noexcept;

    // Gives both channels' shelves the design for a Warmth in percent; their state stays.
    void updateWarmthFilters (float warmth) noexcept;

    // The four shaping stages and the make-up gain after the shelf, for Drive and Warmth as
    // fractions 0..1 and the channel's envelope as it stands after this sample.
    static float shape (float y, float drive, float warmth, float envelope) noexcept;

    float getEnvelope (int channel) const noexcept { return envelope[(size_t) (channel & 1)]; }

private:
    using Shelf = std::array<BiquadStage, 1>;
    using ShelfDesign = std::array<BiquadStage::Normalised, 1>;
    ShelfDesign shelfFor (float warmth) const noexcept;
    // The wet signal over a stretch of channels firstChannel.. (mix on throughout).
    void processStretch (const EffectSpan& span, const Knob& drive, const Knob& warmth) noexcept;
    // Both shelves over a stretch whose Warmth sweeps: span.xin through into span.wet.
    void runSweptShelves (const EffectSpan& span, const Knob& warmth) noexcept;

    // Per channel.
    std::array<Shelf, 2> lowShelf;
    std::array<float, 2> envelope {};
    float designedWarmth = -1.0f;
};
