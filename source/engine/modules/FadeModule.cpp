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

float FadeModule::processSample (float x, int, int stutterPos, int stutterLen, int refreshPos, int refreshLen)
{
    const int mode = frame.getFollowMode();
    if (mode == followInactive || stutterLen <= 0 || refreshLen <= 0)
        return x;

    const SlicePosition pos { stutterPos, stutterLen, refreshPos, refreshLen };
    return frame.processAtProgress (x, getCurvedProgress (pos), MixLaw::gainedCrossfade, [&] (float xin, float p)
    {
        const float w = xin * decibelsToGainWithFloor (1.0f, frame.modulated (volSlot, p));
        if (mode == followRefresh)
            return edgeRamp.applyOut (edgeRamp.applyInOut (w, refreshPos, refreshLen), refreshPos, refreshLen);
        return edgeRamp.applyInOut (w, stutterPos, stutterLen);
    });
}
