/*
 * Runs a phaser: a chain of first-order allpass stages whose shared coefficient sweeps with a
 * per-channel LFO, its saturated output fed back into its input. process reads depth, rate and
 * stage count and hands spans to processSpan, which maps span channels onto the two channel
 * states. processStretch turns LFO phases into per-sample coefficients, then runs the recurrence
 * at a fixed stage and channel count. prepare sets the sweep range and LFO rates from the sample
 * rate, then resets.
 */
#include "PhaserModule.h"
#include "FastTanh.h"

namespace
{
constexpr int depthSlot = slotOf (ParamIndex::phaserDepth);
constexpr int rateSlot = slotOf (ParamIndex::phaserRate);
constexpr int orderSlot = slotOf (ParamIndex::phaserOrder);
// Share of the previous output mixed back into the saturating input stage each sample.
constexpr float feedbackAmount = 0.7f;
}

void PhaserModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    // Only two channel states and two LFOs exist, so indices stay 0 or 1.
    numChannels = juce::jmin ((int) spec.numChannels, 2);
    // With no positive sample rate, the sweep range and LFO rates keep their earlier values, and
    // only the state is cleared.
    if (frame.sampleRate > 0.0f)
    {
        // Sweep spans 200 Hz to 4 kHz as fractions of Nyquist: at 48 kHz, min ≈ 0.0083 and max ≈
        // 0.1667.
        minCoefficient = juce::jlimit (0.0001f, 0.9999f, 200.0f / (frame.sampleRate / 2.0f));
        maxCoefficient = juce::jlimit (0.0001f, 0.9999f, 4000.0f / (frame.sampleRate / 2.0f));
        for (auto& lfo : lfos)
        {
            lfo.sampleRate = frame.sampleRate;
            lfo.increment = 0.0f;
            lfo.setRate (frame.load (rateSlot));
        }
    }
    reset();
}

void PhaserModule::reset()
{
    for (auto& ch : channels)
        ch = {};
    lfos[0].reset (0.0f);
    // The second LFO starts a quarter cycle ahead, so the two channels sweep in quadrature.
    lfos[1].reset (juce::MathConstants<float>::halfPi);
}

float PhaserModule::coefficientFor (float sine, float depthPercent) const noexcept
{
    // Depth scales the excursion above the minimum, so depth 0 holds w at minCoefficient whatever
    // the sine.
    const float w = minCoefficient + (maxCoefficient - minCoefficient) * (sine + 1.0f) / 2.0f * depthPercent / 100.0f;
    // At 48 kHz and full depth, sine 1 gives w ≈ 0.1667 and a coefficient of ≈ 0.714; sine −1
    // gives ≈ 0.983.
    return juce::jlimit (-0.99f, 0.99f, (1.0f - w) / (1.0f + w));
}

void PhaserModule::sweepCoefficients (ModulationLfo& channelLfo, float* k, int count, const float* p, const Knob& depth,
                                      const Knob& rate) noexcept
{
    // The phases go one after the other (in a local copy, so the phase stays in a register);
    // the sines and coefficients are then independent.
    ModulationLfo lfo = channelLfo;
    float phases[EffectSpan::maxSamples], depths[EffectSpan::maxSamples];
    // A fixed rate is set once; a sweeping rate is re-read at each sample's progress.
    if (! rate.sweeps)
        lfo.setRate (rate.value);
    for (int i = 0; i < count; ++i)
    {
        if (rate.sweeps)
            lfo.setRate (rate.at (p[i]));
        phases[i] = lfo.phase;
        lfo.advance();
    }
    // Writing the advanced LFO back lets the next stretch continue the sweep.
    channelLfo = lfo;
    depth.fill (depths, p, count);
    for (int i = 0; i < count; ++i)
        k[i] = coefficientFor (fastSine (phases[i]), depths[i]);
}

template <size_t stageCount, size_t channelCount>
void PhaserModule::runFeedbackLoops (Channel* const* chs, const float* const* xin, float* const* wet,
                                     const float (*k)[EffectSpan::maxSamples], int count) noexcept
{
    // The loop through the saturating input stage is the recurrence: it goes sample by sample,
    // the channels side by side so that their chains overlap.
    float feedback[channelCount], state[channelCount][stageCount];
    for (size_t c = 0; c < channelCount; ++c)
    {
        feedback[c] = chs[c]->feedbackSample;
        for (size_t s = 0; s < stageCount; ++s)
            state[c][s] = chs[c]->stages[s].state;
    }
    for (int i = 0; i < count; ++i)
        for (size_t c = 0; c < channelCount; ++c)
        {
            const float coefficient = k[c][i];
            // Feedback plus input, scaled by 0.8 and saturated, is what enters the chain.
            float u = fastTanh ((feedbackAmount * feedback[c] + xin[c][i]) * 0.8f);
            for (size_t s = 0; s < stageCount; ++s)
            {
                // Transposed allpass stage: out = s − k·u, then s = k·out + u; out feeds the next
                // stage.
                const float out = state[c][s] - coefficient * u;
                state[c][s] = coefficient * out + u;
                u = out;
            }
            feedback[c] = u;
            wet[c][i] = u;
        }
    for (size_t c = 0; c < channelCount; ++c)
    {
        chs[c]->feedbackSample = feedback[c];
        for (size_t s = 0; s < stageCount; ++s)
            chs[c]->stages[s] = { k[c][count - 1], state[c][s] };
    }
}

template <size_t channelCount>
void PhaserModule::runFeedbackLoops (int numStages, Channel* const* chs, const float* const* xin, float* const* wet,
                                     const float (*k)[EffectSpan::maxSamples], int count) noexcept
{
    // Fixing the stage count at compile time gives the inner stage loop a constant length.
    switch (numStages)
    {
        case 1:  runFeedbackLoops<1, channelCount> (chs, xin, wet, k, count); break;
        case 2:  runFeedbackLoops<2, channelCount> (chs, xin, wet, k, count); break;
        case 3:  runFeedbackLoops<3, channelCount> (chs, xin, wet, k, count); break;
        case 4:  runFeedbackLoops<4, channelCount> (chs, xin, wet, k, count); break;
        case 5:  runFeedbackLoops<5, channelCount> (chs, xin, wet, k, count); break;
        default: runFeedbackLoops<(size_t) maxStages, channelCount> (chs, xin, wet, k, count); break;
    }
}

void PhaserModule::processStretch (const int* states, int numStates, const float* const* xin, float* const* wet, int count,
                                   const float* p, const Knob& depth, const Knob& rate, int numStages) noexcept
{
    float k[2][EffectSpan::maxSamples];
    // With one state, both pointers name the same channel, and only the first is used.
    Channel* chs[2] = { &channels[(size_t) states[0]], &channels[(size_t) states[numStates - 1]] };
    for (int c = 0; c < numStates; ++c)
        sweepCoefficients (lfos[(size_t) states[c]], k[c], count, p, depth, rate);
    if (numStates == 2)
        runFeedbackLoops<2> (numStages, chs, xin, wet, k, count);
    else
        runFeedbackLoops<1> (numStages, chs, xin, wet, k, count);
}

void PhaserModule::processSpan (const EffectSpan& span, const Knob& depth, const Knob& rate, int numStages) noexcept
{
    // Channels past the second share the second's state, so such a pair takes turns.
    const int states[2] = { juce::jlimit (0, 1, span.firstChannel), juce::jlimit (0, 1, span.firstChannel + 1) };
    // When two span channels share a state, for example firstChannel 2 giving {1, 1}, each sample
    // runs per channel as a one-sample stretch, so the shared state and LFO advance in turn.
    if (span.numChannels == 1 || states[0] != states[1])
    {
        processStretch (states, span.numChannels, span.xin, span.wet, span.count, span.progress, depth, rate, numStages);
        return;
    }
    for (int i = 0; i < span.count; ++i)
        for (int c = 0; c < span.numChannels; ++c)
        {
            const float* x[1] = { span.xin[c] + i };
            float* w[1] = { span.wet[c] + i };
            processStretch (states + c, 1, x, w, 1, span.progress + i, depth, rate, numStages);
        }
}

void PhaserModule::process (const ModuleRun& run) noexcept
{
    const Knob depth = frame.knob (depthSlot), rate = frame.knob (rateSlot);
    // The order parameter is truncated and clamped to 1..maxStages.
    const int numStages = juce::jlimit (1, maxStages, (int) frame.load (orderSlot));
    // Wet is added to dry; the flag says whether either knob sweeps within the run.
    frame.processRunInSpans<MixLaw::addedWet> (run, depth.sweeps || rate.sweeps,
        [&] (const EffectSpan& span) noexcept { processSpan (span, depth, rate, numStages); });
}
