#include "SidechainModule.h"
#include "VolumeGain.h"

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

void SidechainModule::readShapes (int shapeIndex, int pos, int len, int count, float* out) const noexcept
{
    const auto& shape = getShapeBuffer (shapeIndex);
    const int n = shape.getNumSamples();
    if (n < 1 || len <= 0 || pos < 0 || pos > len - count)
    {
        for (int k = 0; k < count; ++k)
            out[k] = readShape (shapeIndex, pos + k, len);
        return;
    }

    // Every position lies inside the slice, so the phase is below 1, t at most n, and neither
    // the wrap nor the floor is needed: readShape's arithmetic without its branches.
    const float* s = shape.getReadPointer (0);
    for (int k = 0; k < count; ++k)
    {
        const float t = (float) n * ((float) (pos + k) / (float) len);
        const int i0 = (int) t;
        const float frac = t - (float) i0;
        const int next = i0 + 1;
        const int i1 = std::min (next < n ? next : next - n, n - 1);
        out[k] = (1.0f - frac) * s[std::min (i0, n - 1)] + frac * s[i1];
    }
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

namespace
{
// Each of N smoothers stepped stepsPerTarget times toward each of count targets. Local copies:
// stores to the values cannot touch them, so they stay in registers, and the smoothers step side
// by side, so that their divisions overlap.
template <size_t N>
void stepEach (const std::array<juce::SmoothedValue<float>*, N>& smoothers, const std::array<const float*, N>& targets, int count,
               int stepsPerTarget, const std::array<float*, N>& values) noexcept
{
    std::array<juce::SmoothedValue<float>, N> local;
    for (size_t s = 0; s < N; ++s)
        local[s] = *smoothers[s];
    for (int k = 0, step = 0; k < count; ++k)
        for (int c = 0; c < stepsPerTarget; ++c, ++step)
            for (size_t s = 0; s < N; ++s)
                values[s][step] = nextSmoothed (local[s], targets[s][k]);
    for (size_t s = 0; s < N; ++s)
        *smoothers[s] = local[s];
}

// The first N of the smoothers, targets and value rows stepped by stepEach.
template <size_t N, size_t M>
void stepFirst (const std::array<juce::SmoothedValue<float>*, M>& smoothers, const std::array<const float*, M>& targets, int count,
                int stepsPerTarget, const std::array<float*, M>& values) noexcept
{
    std::array<juce::SmoothedValue<float>*, N> sm;
    std::array<const float*, N> t;
    std::array<float*, N> v;
    for (size_t s = 0; s < N; ++s)
    {
        sm[s] = smoothers[s];
        t[s] = targets[s];
        v[s] = values[s];
    }
    stepEach<N> (sm, t, count, stepsPerTarget, v);
}
} // namespace

std::array<bool, SidechainModule::numSmoothers> SidechainModule::stepSmoothers (
    std::array<juce::SmoothedValue<float>*, numSmoothers> smoothers, const float (*targets)[maxSteps], int count, int stepsPerTarget,
    float (*values)[maxSteps]) noexcept
{
    // A smoother at rest whose targets all equal where it rests gives that value throughout;
    // the ones that move are gathered in front and stepped together.
    const int steps = count * stepsPerTarget;
    std::array<bool, numSmoothers> moves {};
    std::array<juce::SmoothedValue<float>*, numSmoothers> moving {};
    std::array<const float*, numSmoothers> movingTargets {};
    std::array<float*, numSmoothers> movingValues {};
    size_t numMoving = 0;
    for (size_t s = 0; s < numSmoothers; ++s)
    {
        const float target = smoothers[s]->getTargetValue();
        moves[s] = smoothers[s]->isSmoothing()
                   || ! std::all_of (targets[s], targets[s] + count, [target] (float t) { return t == target; });
        if (moves[s])
        {
            moving[numMoving] = smoothers[s];
            movingTargets[numMoving] = targets[s];
            movingValues[numMoving] = values[s];
            ++numMoving;
        }
        else
        {
            std::fill (values[s], values[s] + steps, target);
        }
    }
    switch (numMoving)
    {
        case 1: stepFirst<1> (moving, movingTargets, count, stepsPerTarget, movingValues); break;
        case 2: stepFirst<2> (moving, movingTargets, count, stepsPerTarget, movingValues); break;
        case 3: stepFirst<3> (moving, movingTargets, count, stepsPerTarget, movingValues); break;
        case 4: stepFirst<4> (moving, movingTargets, count, stepsPerTarget, movingValues); break;
        default: break;
    }
    return moves;
}

namespace
{
// Each dB of a row as a gain, once for a row that holds one value.
void fillGains (CachedGain& gain, float* row, int steps, bool moves) noexcept
{
    if (moves)
        for (int step = 0; step < steps; ++step)
            row[step] = gain (row[step]);
    else
        std::fill (row, row + steps, gain (row[0]));
}

// The blend over the tables, channel by channel, a step every numChannels (Stride of them when
// known ahead, 0 when not, so the loop vectorises for one or two channels); a step whose mix is
// off leaves its sample as it is.
template <int Stride>
void blend (const ModuleRun& run, int first, int count, int numChannels, const float* mixes, const float* ins, const float* vols,
            const float* outs, const float* shape, const float* rampIn, const float* rampOut) noexcept
{
    const int stride = Stride > 0 ? Stride : numChannels;
    for (int c = 0; c < numChannels; ++c)
    {
        float* x = run.channels[c] + first;
        for (int k = 0; k < count; ++k)
        {
            const int step = k * stride + c;
            const float m = mixes[step];
            const float xin = x[k] * ins[step];
            const float w = shape[k] * xin * vols[step];
            const float y = outs[step] * (xin + ((w * rampIn[k]) * rampOut[k] - xin) * m * 0.01f);
            x[k] = m <= 0.005f ? x[k] : y;
        }
    }
}
} // namespace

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

        const auto moves = stepSmoothers ({ &mixS, &volS, &inS, &outS }, targets, count, numChannels, values);

        const SlicePosition pos = run.at (first);
        const int at = overCycle ? pos.refreshPos : pos.stutterPos, length = overCycle ? pos.refreshLen : pos.stutterLen;
        if (run.isPlaying)
            readShapes (shapeIndex, at, shapeLength, count, shape);
        else
            std::fill (shape, shape + count, 1.0f);
        std::fill (rampIn, rampIn + count, 1.0f);
        std::fill (rampOut, rampOut + count, 1.0f);
        ramp.applyInOut (rampIn, count, at, length);
        if (overCycle)
            ramp.applyOut (rampOut, count, at, length);

        // The gains in their own loops, so the blend below makes no calls; a knob at rest needs
        // one gain, and a step whose mix is off none (its gain is never read).
        const int steps = count * numChannels;
        if (moves[1])
            VolumeGain::fill (vols, vols, steps);
        else
            std::fill (vols, vols + steps, vols[0] <= VolumeGain::bottom ? 0.0f : volGain (vols[0]));
        fillGains (inGain, ins, steps, moves[2]);
        fillGains (outGain, outs, steps, moves[3]);

        if (numChannels == 2)
            blend<2> (run, first, count, 2, mixes, ins, vols, outs, shape, rampIn, rampOut);
        else if (numChannels == 1)
            blend<1> (run, first, count, 1, mixes, ins, vols, outs, shape, rampIn, rampOut);
        else
            blend<0> (run, first, count, numChannels, mixes, ins, vols, outs, shape, rampIn, rampOut);
    }

    mixSmoother = mixS;
    volSmoother = volS;
    inputSmoother = inS;
    outputSmoother = outS;
    frame.inputGain = inGain;
    frame.outputGain = outGain;
    volumeGain = volGain;
}
