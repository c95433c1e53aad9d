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
    const bool overCycle = mode == followRefresh;
    frame.processRunInSpans<MixLaw::gainedCrossfade> (run, vol.sweeps,
        [&] (const EffectSpan& span) noexcept
        {
            // The volume gain and the edge ramps are the same for every channel of a frame. A
            // ramp is a factor applied as the ramp applies it (a factor of 1 leaves a sample as
            // it is).
            float gains[EffectSpan::maxSamples], rampIn[EffectSpan::maxSamples], rampOut[EffectSpan::maxSamples];
            for (int k = 0; k < span.count; ++k)
            {
                const float v = vol.at (span.progress[k]);
                gains[k] = v <= -60.1f ? 0.0f : volumeGain (v);
                const SlicePosition pos = run.at (span.offset + k);
                const int at = overCycle ? pos.refreshPos : pos.stutterPos, length = overCycle ? pos.refreshLen : pos.stutterLen;
                rampIn[k] = edgeRamp.applyInOut (1.0f, at, length);
                rampOut[k] = overCycle ? edgeRamp.applyOut (1.0f, at, length) : 1.0f;
            }
            for (int c = 0; c < span.numChannels; ++c)
                for (int k = 0; k < span.count; ++k)
                    span.wet[c][k] = ((span.xin[c][k] * gains[k]) * rampIn[k]) * rampOut[k];
        },
        [curve] (float p) noexcept { return applyCurve (p, curve); });
}
