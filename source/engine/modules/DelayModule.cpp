#include "DelayModule.h"
#include "FastTanh.h"

namespace
{
constexpr int timeSlot = slotOf (ParamIndex::delayTime);
constexpr int feedbackSlot = slotOf (ParamIndex::delayFeedback);
constexpr int pingPongSlot = slotOf (ParamIndex::delayPingPong);
constexpr int directionSlot = slotOf (ParamIndex::delayPingPongDirection);

// What enters a line: bounded to +-1 by the saturation, and never a value that could circulate
// as a not-a-number for ever.
float saturate (float v) noexcept
{
    const float y = fastTanh (0.7f * v);
    return std::isfinite (y) ? y : 0.0f;
}
} // namespace

void DelayModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    numChannels = (int) spec.numChannels;

    // Each line carries one channel of its own.
    const juce::dsp::ProcessSpec lineSpec { spec.sampleRate, spec.maximumBlockSize, 1 };
    for (auto& line : delayLine)
    {
        line.prepare (lineSpec);
        line.setMaximumDelayInSamples ((int) (4.0 * spec.sampleRate));
        line.reset();
    }
    reset();
}

void DelayModule::reset()
{
    for (auto& line : delayLine)
        line.reset();
    lastDelayed = {};
    lineDelay = { -1.0f, -1.0f };
    lastTimeMs = -1.0f; // the same time is another number of samples at another rate
}

void DelayModule::setDelay (Line& line, float& current, float samples) noexcept
{
    if (samples != current)
    {
        current = samples;
        line.setDelay (samples);
    }
}

float DelayModule::echo (float xin, int channel, const Setting& setting) noexcept
{
    if (setting.timeMs != lastTimeMs)
    {
        lastTimeMs = setting.timeMs;
        delaySamples = msToSamples (setting.timeMs);
    }
    const float fb = setting.feedback;

    auto& line = delayLine[(size_t) channel];
    if (! setting.pingPong)
    {
        setDelay (line, lineDelay[(size_t) channel], delaySamples);
        const float delayed = line.popSample (0, -1.0f);
        line.pushSample (0, saturate (xin + fb * delayed));
        return delayed;
    }

    for (size_t l = 0; l < delayLine.size(); ++l)
        setDelay (delayLine[l], lineDelay[l], delaySamples);
    const float delayed = line.popSample (0, -1.0f);

    // The side the echoes start on takes the input; each side is fed the other's last echo.
    const bool takesInput = (channel == 0) != setting.rightFirst;
    const float other = lastDelayed[(size_t) (1 - channel)];
    line.pushSample (0, saturate ((takesInput ? xin : 0.0f) + fb * other));
    lastDelayed[(size_t) channel] = delayed;
    return delayed;
}

void DelayModule::process (const ModuleRun& run) noexcept
{
    const Knob timeKnob = frame.knob (timeSlot), feedbackKnob = frame.knob (feedbackSlot);
    // With one channel prepared there is no other side to bounce to: ping-pong feeds back plainly.
    const bool pingPong = frame.load (pingPongSlot) > 0.5f && numChannels > 1;
    const bool rightFirst = frame.load (directionSlot) > 0.5f;

    frame.processRun<MixLaw::addedWet> (run.limitChannels (2), timeKnob.sweeps || feedbackKnob.sweeps,
                                        [&] (float xin, int channel, int, float p) noexcept
                                        { return echo (xin, channel, { timeKnob.at (p), feedbackKnob.at (p), pingPong, rightFirst }); });
}
