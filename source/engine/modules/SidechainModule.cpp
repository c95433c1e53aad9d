#include "SidechainModule.h"

namespace
{
constexpr int volSlot = slotOf (ParamIndex::sidechainVol);
constexpr int shapeSlot = slotOf (ParamIndex::sidechainShape);
constexpr float volumeBottom = -60.1f;
}

SidechainModule::SidechainModule()
    : shapes (&SidechainShapes::get()) // built by the first instance, shared by the rest
{
    volSmoother.setCurrentAndTargetValue (volumeBottom);
}

const juce::AudioBuffer<float>& SidechainModule::getShapeBuffer (int index) const noexcept
{
    return (*shapes)[index];
}

float SidechainModule::readShape (int shapeIndex, int pos, int len) const noexcept
{
    const auto& shape = getShapeBuffer (shapeIndex);
    const int n = shape.getNumSamples();
    if (n < 1 || len <= 0)
        return 1.0f;

    const float phase = (float) (pos < len ? pos : pos % len) / (float) len;
    const float t = (float) n * phase;
    const int i0 = t >= 0.0f ? (int) t : (int) std::floor (t); // truncation is the floor here, without a call
    const float frac = t - (float) i0;
    const int next = i0 + 1;
    const int i1 = juce::jlimit (0, n - 1, next < n ? next : next % n);
    const float* s = shape.getReadPointer (0);
    return (1.0f - frac) * s[juce::jlimit (0, n - 1, i0)] + frac * s[i1];
}

void SidechainModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    edgeRamp.setRampLength (spec.sampleRate, (int) (spec.sampleRate * 0.01));

    for (auto* smoother : { &mixSmoother, &volSmoother, &inputSmoother, &outputSmoother })
    {
        smoother->reset (spec.sampleRate, 0.05);
        smoother->setCurrentAndTargetValue (smoother == &volSmoother ? volumeBottom : 0.0f);
    }
    reset();
}

void SidechainModule::reset()
{
    if (! (frame.sampleRate > 0.0f))
        return;

    mixSmoother.setCurrentAndTargetValue (frame.resetValue (frame.mixSlot()));
    volSmoother.setCurrentAndTargetValue (frame.resetValue (volSlot));
    inputSmoother.setCurrentAndTargetValue (frame.resetValue (frame.inputSlot()));
    outputSmoother.setCurrentAndTargetValue (frame.resetValue (frame.outputSlot()));
}

void SidechainModule::setFollowMode (int mode) noexcept
{
    const int clamped = juce::jlimit (0, 2, mode);
    if (clamped != frame.getFollowMode())
    {
        frame.setFollowMode (clamped);
        frame.requestReset();
    }
}

void SidechainModule::process (const ModuleRun& run) noexcept
{
    const int mode = frame.getFollowMode();
    if (mode == followInactive)
        return;

    const Knob mix = frame.knob (frame.mixSlot()), vol = frame.knob (volSlot);
    const Knob in = frame.knob (frame.inputSlot()), out = frame.knob (frame.outputSlot());
    const bool sweeps = mix.sweeps || vol.sweeps || in.sweeps || out.sweeps;
    const RunProgress progress (mode, run.start);
    const int shapeIndex = juce::jlimit (0, numShapes - 1, (int) frame.load (shapeSlot));
    const bool overCycle = mode == followRefresh;
    const int shapeLength = overCycle ? run.start.refreshLen : run.start.stutterLen;

    // The running state lives in locals for the run, where stores to the audio cannot reach it,
    // and goes back at the end.
    auto mixS = mixSmoother, volS = volSmoother, inS = inputSmoother, outS = outputSmoother;
    auto inGain = frame.inputGain, outGain = frame.outputGain, volGain = volumeGain;
    const auto ramp = edgeRamp;

    for (int i = 0; i < run.numSamples; ++i)
    {
        const float p = sweeps ? progress.at (i) : 0.0f;
        const SlicePosition pos = run.at (i);
        const float s = run.isPlaying ? readShape (shapeIndex, overCycle ? pos.refreshPos : pos.stutterPos, shapeLength) : 1.0f;

        // The smoothers are shared by the channels and step once per channel.
        for (int c = 0; c < run.numChannels; ++c)
        {
            float& x = run.channels[c][i];
            const float m = nextSmoothed (mixS, mix.at (p));
            const float v = nextSmoothed (volS, vol.at (p));
            const float ig = inGain (nextSmoothed (inS, in.at (p)));
            const float og = outGain (nextSmoothed (outS, out.at (p)));
            if (m <= 0.005f)
                continue;

            const float xin = x * ig;
            float w = s * xin * (v <= volumeBottom ? 0.0f : volGain (v));
            if (overCycle)
                w = ramp.applyOut (ramp.applyInOut (w, pos.refreshPos, pos.refreshLen), pos.refreshPos, pos.refreshLen);
            else
                w = ramp.applyInOut (w, pos.stutterPos, pos.stutterLen);

            x = og * (xin + (w - xin) * m * 0.01f);
        }
    }

    mixSmoother = mixS;
    volSmoother = volS;
    inputSmoother = inS;
    outputSmoother = outS;
    frame.inputGain = inGain;
    frame.outputGain = outGain;
    volumeGain = volGain;
}
