/*
 * Scales each sample by a volume gain whose knob moves along the slice or refresh cycle through
 * the chosen curve, times edge ramps at that slice's or cycle's ends. The result goes to the frame
 * as a gain-weighted crossfade. The follow mode read in process chooses whether the slice or the
 * cycle sets the ramps.
 */
#include "FadeModule.h"
#include "VolumeGain.h"

namespace
{
constexpr int volSlot = slotOf (ParamIndex::fadeVol);
constexpr int curveSlot = slotOf (ParamIndex::fadeCurve);
}

void FadeModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    // Ramps last 10 ms: 480 samples at 48 kHz.
    edgeRamp.setRampLength (spec.sampleRate, (int) (spec.sampleRate * 0.01));
}

float FadeModule::applyCurve (float p, int curve) noexcept
{
    // Example at p = 0.25: linear gives 0.25, quadratic 0.0625, and sCurve (sin (-pi/4) + 1) / 2,
    // about 0.146.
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
    // If the module is inactive, or there is a slice or cycle of no length to ramp over, nothing
    // is processed.
    if (mode == followInactive || run.start.stutterLen <= 0 || run.start.refreshLen <= 0)
        return;

    const Knob vol = frame.knob (volSlot);
    const int curve = (int) frame.load (curveSlot);
    const bool overCycle = mode == followRefresh;
    // The trailing lambda reshapes the progress the knobs are filled from, so the volume follows
    // the curve.
    frame.processRunInSpans<MixLaw::gainedCrossfade> (run, vol.sweeps,
        [&] (const EffectSpan& span) noexcept
        {
            // The volume gain and the edge ramps are the same for every channel of a frame. A
            // ramp is a factor applied as the ramp applies it (a factor of 1 leaves a sample as
            // it is), and only the frames inside a ramp differ from 1.
            float gains[EffectSpan::maxSamples], rampIn[EffectSpan::maxSamples], rampOut[EffectSpan::maxSamples];
            const int n = span.count;
            if (vol.sweeps)
            {
                vol.fill (gains, span.progress, n);
                VolumeGain::fill (gains, gains, n);
            }
            else
            {
                // A fixed volume at or below VolumeGain::bottom gives silence rather than its
                // gain.
                std::fill (gains, gains + n, vol.value <= VolumeGain::bottom ? 0.0f : volumeGain (vol.value));
            }
            const SlicePosition pos = run.at (span.offset);
            const int at = overCycle ? pos.refreshPos : pos.stutterPos, length = overCycle ? pos.refreshLen : pos.stutterLen;
            std::fill (rampIn, rampIn + n, 1.0f);
            std::fill (rampOut, rampOut + n, 1.0f);
            edgeRamp.applyInOut (rampIn, n, at, length);
            // When following the refresh cycle, an extra out ramp over the same cycle multiplies
            // in.
            if (overCycle)
                edgeRamp.applyOut (rampOut, n, at, length);
            for (int c = 0; c < span.numChannels; ++c)
                for (int k = 0; k < span.count; ++k)
                    span.wet[c][k] = ((span.xin[c][k] * gains[k]) * rampIn[k]) * rampOut[k];
        },
        [curve] (float p) noexcept { return applyCurve (p, curve); });
}
