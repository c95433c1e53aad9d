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

void SidechainModule::stepSmoothers (std::array<juce::SmoothedValue<float>*, numSmoothers> smoothers, const float (*targets)[maxSteps],
                                     int count, int stepsPerTarget, float (*values)[maxSteps]) noexcept
{
    // A smoother at rest whose targets all equal where it rests gives that value throughout;
    // the others step side by side, so that their divisions overlap. Local copies: stores to the
    // values cannot touch them, so they stay in registers.
    const int steps = count * stepsPerTarget;
    std::array<juce::SmoothedValue<float>, numSmoothers> local;
    std::array<bool, numSmoothers> moves {};
    for (size_t s = 0; s < numSmoothers; ++s)
    {
        local[s] = *smoothers[s];
        const float target = local[s].getTargetValue();
        bool still = ! local[s].isSmoothing();
        for (int k = 0; k < count; ++k)
            still = still && targets[s][k] == target;
        moves[s] = ! still;
        if (still)
            std::fill (values[s], values[s] + steps, target);
    }
    for (int k = 0, step = 0; k < count; ++k)
        for (int c = 0; c < stepsPerTarget; ++c, ++step)
            for (size_t s = 0; s < numSmoothers; ++s)
                if (moves[s])
                    values[s][step] = nextSmoothed (local[s], targets[s][k]);
    for (size_t s = 0; s < numSmoothers; ++s)
        *smoothers[s] = local[s];
}

void SidechainModule::process (const ModuleRun& whole) noexcept
{
    // The tables below hold maxSteps smoother steps, at least one frame's: channels past that
    // many (never met: the plug-in is mono or stereo) are left as they come.
    ModuleRun run = whole;
    run.numChannels = std::min (run.numChannels, maxSteps);
    const int mode = frame.getFollowMode();
    if (mode == followInactive || run.numChannels <= 0)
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

    // A chunk of frames at a time: the smoothers, shared by the channels and stepped once per
    // channel, are the only recurrence and go step by step into tables; the shape, the edge
    // ramps and the blend then run over the tables. A ramp is a factor applied as the ramp
    // applies it (a factor of 1 leaves a sample exactly as it is).
    const int numChannels = run.numChannels;
    const int framesPerChunk = std::max (1, maxSteps / numChannels);
    float p[maxSteps], targets[numSmoothers][maxSteps], shape[maxSteps], rampIn[maxSteps], rampOut[maxSteps];
    float values[numSmoothers][maxSteps];
    float *const mixes = values[0], *const vols = values[1], *const ins = values[2], *const outs = values[3];
    for (int first = 0; first < run.numSamples; first += framesPerChunk)
    {
        const int count = std::min (framesPerChunk, run.numSamples - first);
        if (sweeps)
            progress.fill (p, first, count);
        else
            std::fill (p, p + count, 0.0f);
        mix.fill (targets[0], p, count);
        vol.fill (targets[1], p, count);
        in.fill (targets[2], p, count);
        out.fill (targets[3], p, count);

        stepSmoothers ({ &mixS, &volS, &inS, &outS }, targets, count, numChannels, values);

        for (int k = 0; k < count; ++k)
        {
            const SlicePosition pos = run.at (first + k);
            const int at = overCycle ? pos.refreshPos : pos.stutterPos, length = overCycle ? pos.refreshLen : pos.stutterLen;
            shape[k] = run.isPlaying ? readShape (shapeIndex, at, shapeLength) : 1.0f;
            rampIn[k] = ramp.applyInOut (1.0f, at, length);
            rampOut[k] = overCycle ? ramp.applyOut (1.0f, at, length) : 1.0f;
        }

        // The gains in their own loops, so the blend below makes no calls; a step whose mix is
        // off needs none.
        const int steps = count * numChannels;
        for (int step = 0; step < steps; ++step)
            vols[step] = mixes[step] <= 0.005f || vols[step] <= volumeBottom ? 0.0f : volGain (vols[step]);
        for (int step = 0; step < steps; ++step)
            ins[step] = inGain (ins[step]);
        for (int step = 0; step < steps; ++step)
            outs[step] = outGain (outs[step]);

        for (int k = 0, step = 0; k < count; ++k)
            for (int c = 0; c < numChannels; ++c, ++step)
            {
                const float m = mixes[step];
                if (m <= 0.005f)
                    continue;

                float& x = run.channels[c][first + k];
                const float xin = x * ins[step];
                const float w = shape[k] * xin * vols[step];
                x = outs[step] * (xin + ((w * rampIn[k]) * rampOut[k] - xin) * m * 0.01f);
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
