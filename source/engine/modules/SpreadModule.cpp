#include "SpreadModule.h"

namespace
{
constexpr int widthSlot = slotOf (ParamIndex::spreadWidth);
constexpr double glideSeconds = 0.02;
}

void SpreadModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;

    // One line, used by every audio channel in turn.
    delayLine.setMaximumDelay ((int) (0.03 * spec.sampleRate));
    state.highPass.prepare();

    for (auto* smoother : { &state.width, &state.mix })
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
    const std::pair<juce::SmoothedValue<float>*, int> knobs[] = { { &state.width, widthSlot }, { &state.mix, frame.mixSlot() } };
    for (auto [smoother, slot] : knobs)
    {
        smoother->setCurrentAndTargetValue (smoother->getTargetValue());
        smoother->reset (frame.sampleRate, glideSeconds);
        smoother->setTargetValue (frame.load (slot));
    }

    // The line was sized in prepare; clearing it here never reallocates on the audio thread.
    delayLine.reset();
    setDelayFromWidth (state.width.getNextValue());
    state.highPass.reset();
    state.highPass.setSecondOrder (juce::dsp::IIR::ArrayCoefficients<float>::makeHighPass (frame.sampleRate, 10.0f,
                                                                                         juce::MathConstants<float>::sqrt2 * 0.5f));
    state.latestInput = {};
    state.inputSeen = {};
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
    const RunKnobs knobs { width, mix, in, out, width.sweeps || mix.sweeps || in.sweeps || out.sweeps, RunProgress (mode, run.start) };
    if (run.numChannels <= 0)
    {
        // No calls, but each frame still hands the smoothers their targets.
        for (int i = 0; i < run.numSamples; ++i)
        {
            const float p = knobs.sweeps ? knobs.progress.at (i) : 0.0f;
            state.width.setTargetValue (width.at (p));
            state.mix.setTargetValue (mix.at (p));
        }
        return;
    }

    if (run.firstChannel == 0 && run.numChannels == 2)
        processFrames<2> (run, knobs);
    else if (run.firstChannel == 0 && run.numChannels == 1)
        processFrames<1> (run, knobs);
    else
        processCalls (run, knobs);
}

void SpreadModule::levelsOf (const RunKnobs& knobs, int from, int count, FrameLevels& levels) noexcept
{
    float p[maxCalls];
    if (knobs.sweeps)
        knobs.progress.fill (p, from, count);
    else
        std::fill (p, p + count, 0.0f);
    knobs.width.fill (levels.width, p, count);
    knobs.mix.fill (levels.mix, p, count);
    for (int f = 0; f < count; ++f)
    {
        levels.inGain[f] = frame.inputGain (knobs.in.at (p[f]));
        levels.outGain[f] = frame.outputGain (knobs.out.at (p[f]));
    }
}

// A stretch of frames at a time, each step over the whole stretch in a loop of its own: the
// frames' levels; the gained inputs, which vectorise; the mids; the three recursions, the two
// smoothers and the shared high-pass, side by side so their chains overlap, with nothing else in
// their way; the delay each call reads at and its mix, which vectorise; the line and the mix law.
// With the channel count fixed, the channel loops unroll.
template <int channels>
void SpreadModule::processFrames (const ModuleRun& run, const RunKnobs& knobs) noexcept
{
    constexpr int maxFrames = maxCalls / channels;
    FrameLevels levels;
    constexpr auto rows = (size_t) channels, columns = (size_t) maxFrames;
    float xins[rows][columns], mids[rows][columns], delays[rows][columns], mixes[rows][columns];
    LinearDelayLine::Tap taps[rows][columns];
    Recursions r = state;
    for (int first = 0; first < run.numSamples; first += maxFrames)
    {
        const int frames = std::min (maxFrames, run.numSamples - first);
        levelsOf (knobs, first, frames, levels);
        for (int c = 0; c < channels; ++c)
            for (int f = 0; f < frames; ++f)
                xins[c][f] = run.channels[c][first + f] * levels.inGain[f];
        for (int f = 0; f < frames; ++f)
            for (int c = 0; c < channels; ++c)
                mids[c][f] = r.takeMid (c, xins[c][f]);

        for (int f = 0; f < frames; ++f)
        {
            r.width.setTargetValue (levels.width[f]);
            r.mix.setTargetValue (levels.mix[f]);
            for (int c = 0; c < channels; ++c)
            {
                delays[c][f] = r.width.getNextValue();
                mixes[c][f] = r.mix.getNextValue();
                mids[c][f] = r.highPass.processSample (mids[c][f]);
            }
        }

        for (int c = 0; c < channels; ++c)
            for (int f = 0; f < frames; ++f)
            {
                delays[c][f] = delayFromWidth (delays[c][f]);
                taps[c][f] = delayLine.tapFor (delays[c][f]);
                mixes[c][f] = mixes[c][f] / 100.0f;
            }
        delaySamples = delays[channels - 1][frames - 1];
        delayTap = taps[channels - 1][frames - 1];

        for (int f = 0; f < frames; ++f)
            for (int c = 0; c < channels; ++c)
            {
                delayLine.write (mids[c][f]);
                const float delayed = delayLine.read (taps[c][f]);
                delayLine.advance();
                run.channels[c][first + f] = spreadOf (xins[c][f], delayed, mixes[c][f], levels.outGain[f], c);
            }
    }
    state = r;
}

// The same steps over stretches of calls, frames times channels in their order; a stretch may
// begin and end inside a frame, so the calls keep count of their channel.
void SpreadModule::processCalls (const ModuleRun& run, const RunKnobs& knobs) noexcept
{
    const int channelCount = run.numChannels;
    const int totalCalls = run.numSamples * channelCount;
    FrameLevels levels;
    float xins[maxCalls], outGains[maxCalls], mixes[maxCalls], delays[maxCalls], mids[maxCalls];
    LinearDelayLine::Tap taps[maxCalls];
    float inGain = 1.0f, outGain = 1.0f;
    Recursions r = state;
    for (int first = 0, frame0 = 0, channel0 = 0; first < totalCalls;)
    {
        const int calls = std::min (maxCalls, totalCalls - first);
        // The frames whose first call falls in the stretch hand over their levels there.
        const int newFrames = (channel0 + calls - 1) / channelCount + (channel0 == 0 ? 1 : 0);
        levelsOf (knobs, frame0 + (channel0 == 0 ? 0 : 1), newFrames, levels);

        for (int j = 0, i = frame0, c = channel0, f = 0; j < calls; ++j)
        {
            if (c == 0)
            {
                inGain = levels.inGain[f];
                outGain = levels.outGain[f++];
            }
            xins[j] = run.channels[c][i] * inGain;
            outGains[j] = outGain;
            mids[j] = r.takeMid (run.firstChannel + c, xins[j]);
            if (++c == channelCount)
            {
                c = 0;
                ++i;
            }
        }

        for (int j = 0, c = channel0, f = 0; j < calls; ++j)
        {
            if (c == 0)
            {
                r.width.setTargetValue (levels.width[f]);
                r.mix.setTargetValue (levels.mix[f++]);
            }
            delays[j] = r.width.getNextValue();
            mixes[j] = r.mix.getNextValue();
            mids[j] = r.highPass.processSample (mids[j]);
            c = c + 1 == channelCount ? 0 : c + 1;
        }

        for (int j = 0; j < calls; ++j)
        {
            delays[j] = delayFromWidth (delays[j]);
            taps[j] = delayLine.tapFor (delays[j]);
            mixes[j] = mixes[j] / 100.0f;
        }
        delaySamples = delays[calls - 1];
        delayTap = taps[calls - 1];

        for (int j = 0; j < calls; ++j)
        {
            delayLine.write (mids[j]);
            const float delayed = delayLine.read (taps[j]);
            delayLine.advance();
            run.channels[channel0][frame0] = spreadOf (xins[j], delayed, mixes[j], outGains[j], run.firstChannel + channel0);
            if (++channel0 == channelCount)
            {
                channel0 = 0;
                ++frame0;
            }
        }
        first += calls;
    }
    state = r;
}
