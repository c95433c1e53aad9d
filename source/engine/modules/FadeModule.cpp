#include "FadeModule.h"

namespace
{
constexpr int volSlot = slotOf (ParamIndex::fadeVol);
constexpr int curveSlot = slotOf (ParamIndex::fadeCurve);
}

void FadeModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    edgeRamp.setRampLength (spec.sampleRate, (int) (spec.sampleRate * 0.01));
}

float FadeModule::applyCurve (float p, int curve) noexcept
{
    switch (curve)
    {
        case quadratic: return p * p;
        case sCurve:    return (std::sin ((p - 0.5f) * juce::MathConstants<float>::pi) + 1.0f) * 0.5f;
        default:        return p;
    }
}

float FadeModule::getCurvedProgress (const SlicePosition& pos) const noexcept
{
    return applyCurve (frame.progress (pos), (int) frame.load (curveSlot));
}

void FadeModule::process (const ModuleRun& run) noexcept
{
    const int mode = frame.getFollowMode();
    if (mode == followInactive || run.start.stutterLen <= 0 || run.start.refreshLen <= 0)
        return;

    const Knob vol = frame.knob (volSlot);
    const int curve = (int) frame.load (curveSlot);
    frame.processRun<MixLaw::gainedCrossfade> (run, vol.sweeps,
        [&] (float xin, int, int i, float p) noexcept
        {
            const float v = vol.at (p);
            const float w = xin * (v <= -60.1f ? 0.0f : volumeGain (v));
            const SlicePosition pos = run.at (i);
            if (mode == followRefresh)
                return edgeRamp.applyOut (edgeRamp.applyInOut (w, pos.refreshPos, pos.refreshLen), pos.refreshPos, pos.refreshLen);
            return edgeRamp.applyInOut (w, pos.stutterPos, pos.stutterLen);
        },
        [curve] (float p) noexcept { return applyCurve (p, curve); });
}
