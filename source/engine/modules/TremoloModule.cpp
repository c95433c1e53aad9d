/*
 * Applies a sine LFO gain to every channel, span by span: process hands each span to lfoGains,
 * then multiplies every channel's input by the same gains. The phase is the only state carried
 * between calls; prepare and reset zero it.
 */
#include "TremoloModule.h"
#include "FastSine.h"

namespace
{
constexpr int speedSlot = slotOf (ParamIndex::tremoloSpeed);
constexpr int depthSlot = slotOf (ParamIndex::tremoloDepth);

// The oscillator's gain at a depth in percent for the sine of its phase: between 1 - depth and 1.
float gainAt (float depthPercent, float sine) noexcept
{
    const float d = juce::jlimit (0.0f, 1.0f, depthPercent * 0.01f);
    // Example: depth 50 gives d = 0.5, so a sine of -1 yields 0.5 and a sine of 1 yields 1.
    return 1.0f - 0.5f * d + 0.5f * d * sine;
}
} // namespace

void TremoloModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    phase = 0.0f;
}

void TremoloModule::reset()
{
    phase = 0.0f;
}

void TremoloModule::lfoGains (const EffectSpan& span, const Knob& speed, const Knob& depth, float* gains) noexcept
{
    // Only the phase is a recurrence; the sines and gains follow in loops of their own.
    float phases[EffectSpan::maxSamples];
    if (span.stepsSharedState())
    {
        // A steady Speed works out its step once for the whole span.
        const float fixedStep = speed.value / frame.sampleRate;
        for (int k = 0; k < span.count; ++k)
        {
            // One subtraction keeps the phase in [0, 1) while each step stays below one cycle.
            phase += speed.sweeps ? speed.at (span.progress[k]) / frame.sampleRate : fixedStep;
            if (phase >= 1.0f)
                phase -= 1.0f;
            phases[k] = phase;
        }
    }
    else
    {
        // Spans that do not step reuse the phase channel 0 left, so all channels swing together.
        std::fill (phases, phases + span.count, phase);
    }

    for (int k = 0; k < span.count; ++k)
        gains[k] = fastSine (juce::MathConstants<float>::twoPi * phases[k]);
    for (int k = 0; k < span.count; ++k)
        gains[k] = gainAt (depth.at (span.progress[k]), gains[k]);
}

void TremoloModule::process (const ModuleRun& run) noexcept
{
    const Knob speed = frame.knob (speedSlot), depth = frame.knob (depthSlot);
    frame.processRunInSpans<MixLaw::wetSideOutput> (run, speed.sweeps || depth.sweeps, [&] (const EffectSpan& span) noexcept
    {
        float gains[EffectSpan::maxSamples];
        lfoGains (span, speed, depth, gains);
        for (int g = 0; g < span.numChannels; ++g)
            for (int k = 0; k < span.count; ++k)
                span.wet[g][k] = gains[k] * span.xin[g][k];
    });
}
