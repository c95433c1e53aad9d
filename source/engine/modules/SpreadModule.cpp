#include "SpreadModule.h"

namespace
{
constexpr int widthSlot = slotOf (ParamIndex::spreadWidth);
constexpr double glideSeconds = 0.02;
}

void SpreadModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    numChannels = (int) spec.numChannels;

    // One line, used by every audio channel in turn.
    delayLine.setMaximumDelay ((int) (0.03 * spec.sampleRate));
    midHighPass.prepare();

    for (auto* smoother : { &widthSmoother, &mixSmoother })
    {
        smoother->reset (spec.sampleRate, glideSeconds);
        smoother->setCurrentAndTargetValue (0.0f);
    }
    reset();
}

void SpreadModule::reset()
{
    if (! (frame.sampleRate > 0.0f))
        return;

    // Each knob glides from where its last target stood to the stored value.
    const std::pair<juce::SmoothedValue<float>*, int> knobs[] = { { &widthSmoother, widthSlot }, { &mixSmoother, frame.mixSlot() } };
    for (auto [smoother, slot] : knobs)
    {
        smoother->setCurrentAndTargetValue (smoother->getTargetValue());
        smoother->reset (frame.sampleRate, glideSeconds);
        smoother->setTargetValue (frame.load (slot));
    }

    // The line was sized in prepare; clearing it here never reallocates on the audio thread.
    delayLine.reset();
    setDelayFromWidth (widthSmoother.getNextValue());
    midHighPass.reset();
    midHighPass.setSecondOrder (juce::dsp::IIR::ArrayCoefficients<float>::makeHighPass (frame.sampleRate, 10.0f,
                                                                                         juce::MathConstants<float>::sqrt2 * 0.5f));
    latestInput = {};
    inputSeen = {};
}

float SpreadModule::delayFromWidth (float width) const noexcept
{
    return (width / 100.0f * 0.5f * 0.013f + 0.002f) * frame.sampleRate;
}

void SpreadModule::setDelayFromWidth (float width) noexcept
{
    delaySamples = delayFromWidth (width);
    delayTap = delayLine.tapFor (delaySamples);
}

void SpreadModule::process (const ModuleRun& run) noexcept
{
    const int mode = frame.getFollowMode();
    if (mode == followInactive || run.numSamples <= 0)
        return;

    const Knob width = frame.knob (widthSlot), mix = frame.knob (frame.mixSlot());
    const Knob in = frame.knob (frame.inputSlot()), out = frame.knob (frame.outputSlot());
    const bool sweeps = width.sweeps || mix.sweeps || in.sweeps || out.sweeps;
    const RunProgress progress (mode, run.start);
    if (run.numChannels <= 0)
    {
        // No calls, but each frame still hands the smoothers their targets.
        for (int i = 0; i < run.numSamples; ++i)
        {
            const float p = sweeps ? progress.at (i) : 0.0f;
            widthSmoother.setTargetValue (width.at (p));
            mixSmoother.setTargetValue (mix.at (p));
        }
        return;
    }

    // A stretch of calls (frames times channels, in their order) at a time. The smoothers and
    // gains do not depend on the signal, so they are stepped for every call of the stretch
    // first; the delay each call reads at and its mix follow in loops that vectorise; then the
    // one recursion, the shared high-pass and line, runs call by call with nothing else in its way.
    float xins[maxCalls], outGains[maxCalls], mixes[maxCalls], delays[maxCalls], results[maxCalls];
    LinearDelayLine::Tap taps[maxCalls];
    const int totalCalls = run.numSamples * run.numChannels;
    float outGain = 1.0f, inGain = 1.0f;
    for (int first = 0, frame0 = 0, channel0 = 0; first < totalCalls;)
    {
        const int calls = std::min (maxCalls, totalCalls - first);
        for (int j = 0, i = frame0, c = channel0; j < calls; ++j)
        {
            if (c == 0)
            {
                const float p = sweeps ? progress.at (i) : 0.0f;
                inGain = frame.inputGain (in.at (p));
                outGain = frame.outputGain (out.at (p));
                widthSmoother.setTargetValue (width.at (p));
                mixSmoother.setTargetValue (mix.at (p));
            }
            xins[j] = run.channels[c][i] * inGain;
            outGains[j] = outGain;
            delays[j] = widthSmoother.getNextValue();
            mixes[j] = mixSmoother.getNextValue();
            if (++c == run.numChannels)
            {
                c = 0;
                ++i;
            }
        }

        for (int j = 0; j < calls; ++j)
        {
            delays[j] = delayFromWidth (delays[j]);
            taps[j] = delayLine.tapFor (delays[j]);
            mixes[j] = mixes[j] / 100.0f;
        }
        delaySamples = delays[calls - 1];
        delayTap = taps[calls - 1];

        for (int j = 0, c = channel0; j < calls; ++j)
        {
            const int channel = run.firstChannel + c;
            const auto side = (size_t) juce::jlimit (0, 1, channel);
            const float xin = xins[j];
            latestInput[side] = xin;
            inputSeen[side] = 1;
            // Halving is exact: the same as dividing by the two channels seen.
            const float sum = latestInput[0] + latestInput[1];
            const float mid = inputSeen[0] + inputSeen[1] == 2 ? sum * 0.5f : sum;
            delayLine.write (midHighPass.processSample (mid));
            const float delayed = delayLine.read (taps[j]);
            delayLine.advance();

            const float m = mixes[j];
            const float wet = (channel & 1) != 0 ? xin - delayed : xin + delayed;
            results[j] = outGains[j] * ((1.0f - m) * xin + m * wet);
            c = c + 1 == run.numChannels ? 0 : c + 1;
        }

        for (int j = 0; j < calls; ++j)
        {
            run.channels[channel0][frame0] = results[j];
            if (++channel0 == run.numChannels)
            {
                channel0 = 0;
                ++frame0;
            }
        }
        first += calls;
    }
}
