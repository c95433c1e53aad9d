/*
 * Works out Follow progress from a slice or cycle position, applies the mix laws chosen at run
 * time with their mix-off results, and builds a frame by seeding each stored slot with its
 * parameter's default and finding its Mix, Input and Output slots.
 */
#include "ModuleFrame.h"

float getFollowProgress (int follow, const SlicePosition& pos) noexcept
{
    float p = 0.0f;
    // Stutter position 3 of length 8 gives 0.375; a length below 1 leaves 0.
    if (follow == followStutter && pos.stutterLen >= 1)
        p = (float) pos.stutterPos / (float) pos.stutterLen;
    else if (follow == followRefresh && pos.refreshLen >= 1)
        p = (float) pos.refreshPos / (float) pos.refreshLen;
    return juce::jlimit (0.0f, 1.0f, p);
}

float applyMixLaw (MixLaw law, float x, float xin, float wet, float m, float outGain) noexcept
{
    switch (law)
    {
        // Once m is limited, the clamped law uses the same formula as dryCrossfade.
        case MixLaw::dryCrossfadeClamped: m = juce::jlimit (0.0f, 1.0f, m); [[fallthrough]];
        case MixLaw::dryCrossfade:    return (1.0f - m) * x + m * outGain * wet;
        case MixLaw::wetSideOutput:   return (1.0f - m) * xin + m * outGain * wet;
        case MixLaw::gainedCrossfade: return outGain * ((1.0f - m) * xin + m * wet);
        case MixLaw::addedWet:        return outGain * (xin + m * wet);
        case MixLaw::gainedDryCrossfade:
            m = juce::jlimit (0.0f, 1.0f, m);
            return outGain * ((1.0f - m) * x + m * wet);
    }
    // Only a value outside the enum gets here, and it leaves the input unchanged.
    return x;
}

float applyMixOff (MixLaw law, float x, float xin, float outGain) noexcept
{
    // Laws built on the raw input give it back unchanged; the others still apply both gains.
    const bool dry = law == MixLaw::dryCrossfade || law == MixLaw::dryCrossfadeClamped || law == MixLaw::gainedDryCrossfade;
    return dry ? x : outGain * xin;
}

ModuleFrame::ModuleFrame (EffectModuleId moduleId, float deadBand) : id (moduleId), knobDeadBand (deadBand)
{
    const int first = followIndexOfModule ((int) moduleId);
    // A module's parameters follow its Follow entry in the table, and the loop stops at the first
    // one belonging to another module.
    for (int i = first + 1; i < ParamIndex::count && parameterTable[(size_t) i].module == (int) moduleId; ++i)
    {
        const auto& spec = parameterTable[(size_t) i];
        stored[(size_t) spec.slot].store (spec.defaultValue, std::memory_order_relaxed);

        const juce::String name (spec.id);
        // A later matching knob overrides an earlier one.
        if (spec.role == ParamRole::Knob && name.endsWith ("Mix"))    mixSlotIndex = spec.slot;
        if (spec.role == ParamRole::Knob && name.endsWith ("Input"))  inputSlotIndex = spec.slot;
        if (spec.role == ParamRole::Knob && name.endsWith ("Output")) outputSlotIndex = spec.slot;
    }
}

void ModuleFrame::setFollowMode (int mode) noexcept
{
    // A mode outside 0..2 is clamped to the nearer end.
    follow.store (juce::jlimit (0, 2, mode), std::memory_order_relaxed);
}
