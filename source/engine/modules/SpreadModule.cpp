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

    // Only the line's first channel is used, by every audio channel in turn.
    delayLine.prepare ({ spec.sampleRate, spec.maximumBlockSize, 1 });
    delayLine.setMaximumDelayInSamples ((int) (0.03 * spec.sampleRate));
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
    delaySamples = -1.0f;
    setDelayFromWidth (widthSmoother.getNextValue());
    midHighPass.reset();
    midHighPass.setSecondOrder (juce::dsp::IIR::ArrayCoefficients<float>::makeHighPass (frame.sampleRate, 10.0f,
                                                                                         juce::MathConstants<float>::sqrt2 * 0.5f));
    latestInput = {};
    inputSeen = {};
}

void SpreadModule::setDelayFromWidth (float width) noexcept
{
    const float samples = (width / 100.0f * 0.5f * 0.013f + 0.002f) * frame.sampleRate;
    if (samples != delaySamples)
    {
        delaySamples = samples;
        delayLine.setDelay (samples);
    }
}

float SpreadModule::processSample (float xin, int channel, float outGain) noexcept
{
    const int c = juce::jlimit (0, 1, channel);
    latestInput[(size_t) c] = xin;
    inputSeen[(size_t) c] = 1;

    const float mid = (latestInput[0] + latestInput[1]) / (float) (inputSeen[0] + inputSeen[1]);
    const float h = midHighPass.processSample (mid);

    setDelayFromWidth (widthSmoother.getNextValue());
    delayLine.pushSample (0, h);
    const float delayed = delayLine.popSample (0);

    const float m = mixSmoother.getNextValue() / 100.0f;
    const float wet = (channel & 1) != 0 ? xin - delayed : xin + delayed;
    return outGain * ((1.0f - m) * xin + m * wet);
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

    for (int i = 0; i < run.numSamples; ++i)
    {
        const float p = sweeps ? progress.at (i) : 0.0f;
        const float inGain = frame.inputGain (in.at (p));
        const float outGain = frame.outputGain (out.at (p));
        widthSmoother.setTargetValue (width.at (p));
        mixSmoother.setTargetValue (mix.at (p));

        for (int c = 0; c < run.numChannels; ++c)
        {
            float& x = run.channels[c][i];
            x = processSample (x * inGain, run.firstChannel + c, outGain);
        }
    }
}
