#include "FlangerModule.h"
#include "RingRead.h"

namespace
{
constexpr int depthSlot = slotOf (ParamIndex::flangerDepth);
constexpr int rateSlot = slotOf (ParamIndex::flangerRate);
constexpr int feedbackSlot = slotOf (ParamIndex::flangerFeedback);
}

void FlangerModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    numChannels = juce::jmin ((int) spec.numChannels, 2);
    for (auto& ch : channels)
        ch.samples.assign (ringSize, 0.0f);
    for (auto& lfo : lfos)
    {
        lfo.sampleRate = frame.sampleRate;
        lfo.increment = 0.0f;
        lfo.setRate (frame.load (rateSlot));
    }
    reset();
}

void FlangerModule::reset()
{
    for (auto& ch : channels)
    {
        std::fill (ch.samples.begin(), ch.samples.end(), 0.0f);
        ch.writeIndex = 0;
        ch.feedbackSample = 0.0f;
        ch.dcIn = ch.dcOut = 0.0f;
    }
    lfos[0].reset (0.0f);
    lfos[1].reset (juce::MathConstants<float>::pi);
}

float FlangerModule::processChannel (int c, float xin, float depth, float rate, float feedback) noexcept
{
    auto& ch = channels[(size_t) c];
    auto& lfo = lfos[(size_t) c];
    lfo.setRate (rate);
    const float s = lfo.next();

    const float ms = juce::jlimit (0.1f, 10.0f, 5.05f + 4.95f * (depth / 100.0f) * s);
    const float delay = ms / 1000.0f * frame.sampleRate;

    ch.samples[(size_t) ch.writeIndex] = xin + feedback * ch.feedbackSample;
    ch.writeIndex = (ch.writeIndex + 1) & (ringSize - 1);
    const float delayed = readBehind (ch.samples.data(), ringSize, ch.writeIndex, juce::jlimit (1.0f, (float) (ringSize - 1), delay));

    const float y = delayed - ch.dcIn + 0.995f * ch.dcOut;
    ch.dcIn = delayed;
    ch.dcOut = y;
    ch.feedbackSample = y;
    return y;
}

void FlangerModule::process (const ModuleRun& run) noexcept
{
    if (channels[0].samples.empty())
        return;

    const Knob depth = frame.knob (depthSlot), rate = frame.knob (rateSlot), feedback = frame.knob (feedbackSlot);
    frame.processRun<MixLaw::addedWet> (run, depth.sweeps || rate.sweeps || feedback.sweeps,
        [&] (float xin, int channel, int, float p) noexcept
        {
            return processChannel (juce::jlimit (0, 1, channel), xin, depth.at (p), rate.at (p), feedback.at (p));
        });
}
