#include "DelayModule.h"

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
    const float y = std::tanh (0.7f * v);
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
}

float DelayModule::echo (float xin, int channel, float p) noexcept
{
    const float fb = frame.modulated (feedbackSlot, p);
    const float d = msToSamples (frame.modulated (timeSlot, p));
    const bool pingPong = frame.load (pingPongSlot) > 0.5f && numChannels > 1;

    auto& line = delayLine[(size_t) channel];
    if (! pingPong)
    {
        line.setDelay (d);
        const float delayed = line.popSample (0, -1.0f);
        line.pushSample (0, saturate (xin + fb * delayed));
        return delayed;
    }

    for (auto& l : delayLine)
        l.setDelay (d);
    const float delayed = line.popSample (0, -1.0f);

    // The side the echoes start on takes the input; each side is fed the other's last echo.
    const bool rightFirst = frame.load (directionSlot) > 0.5f;
    const bool takesInput = (channel == 0) != rightFirst;
    const float other = lastDelayed[(size_t) (1 - channel)];
    line.pushSample (0, saturate ((takesInput ? xin : 0.0f) + fb * other));
    lastDelayed[(size_t) channel] = delayed;
    return delayed;
}

float DelayModule::processSample (float x, int channel, int stutterPos, int stutterLen, int refreshPos, int refreshLen)
{
    if (channel < 0 || channel > 1)
        return x;
    return frame.process (x, { stutterPos, stutterLen, refreshPos, refreshLen }, MixLaw::addedWet,
                          [this, channel] (float xin, float p) { return echo (xin, channel, p); });
}
