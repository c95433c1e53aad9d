#include "DelayModule.h"
#include "FastTanh.h"
#include <limits>

namespace
{
constexpr int timeSlot = slotOf (ParamIndex::delayTime);
constexpr int feedbackSlot = slotOf (ParamIndex::delayFeedback);
constexpr int pingPongSlot = slotOf (ParamIndex::delayPingPong);
constexpr int directionSlot = slotOf (ParamIndex::delayPingPongDirection);

// What enters a line: bounded to +-1 by the saturation, and never a value that could circulate
// as a not-a-number for ever.
forcedinline float saturate (float v) noexcept
{
    const float y = fastTanh (0.7f * v);
    return std::isfinite (y) ? y : 0.0f;
}
} // namespace

void DelayModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    numChannels = (int) spec.numChannels;

    // Each line carries one channel of its own. It holds the longest Time the knob reaches, plus
    // two samples: the interpolation's second tap and a rounding of the swept time stay within the
    // line's history, so a longer line would give the same echoes.
    const double longestSeconds = parameterTable[(size_t) ParamIndex::delayTime].clampHigh / 1000.0;
    const int longestDelay = (int) std::ceil (longestSeconds * spec.sampleRate) + 2;
    for (auto& line : delayLine)
        line.setMaximumDelay (longestDelay);
    reset();
}

void DelayModule::reset()
{
    for (auto& line : delayLine)
        line.reset();
    lastDelayed = {};
}

void DelayModule::echoSpan (const EffectSpan& span, const Setting& setting) noexcept
{
    // Every read sets its line's delay first, so a line keeps no delay of its own between calls:
    // the span's taps and feedback levels are worked out ahead, in loops that vectorise.
    LinearDelayLine::Tap taps[EffectSpan::maxSamples];
    float feedback[EffectSpan::maxSamples];
    int shortest = std::numeric_limits<int>::max();
    for (int k = 0; k < span.count; ++k)
    {
        const float p = span.progress[k];
        taps[k] = delayLine[0].tapFor (msToSamples (setting.time.at (p)));
        feedback[k] = setting.feedback.at (p);
        shortest = std::min (shortest, taps[k].whole);
    }
    // Echoes at least a span long (all but the lowest rates) read only what came before the
    // span: the reads go first, and the saturation of what the span writes runs in a loop that
    // vectorises.
    const bool readsAhead = shortest >= span.count;
    float stored[EffectSpan::maxSamples];

    if (! setting.pingPong)
    {
        // Each channel feeds back on its own line: the channels do not meet.
        for (int c = 0; c < span.numChannels; ++c)
        {
            auto& line = delayLine[(size_t) (span.firstChannel + c)];
            const float* xin = span.xin[c];
            float* wet = span.wet[c];
            if (readsAhead)
            {
                line.readAhead (taps, wet, span.count);
                for (int k = 0; k < span.count; ++k)
                    stored[k] = saturate (xin[k] + feedback[k] * wet[k]);
                line.writeAhead (stored, span.count);
                continue;
            }
            for (int k = 0; k < span.count; ++k)
            {
                const float delayed = line.read (taps[k]);
                line.write (saturate (xin[k] + feedback[k] * delayed));
                line.advance();
                wet[k] = delayed;
            }
        }
        return;
    }

    // The side the echoes start on takes the input; each side is fed the other's last echo: the
    // left line the right's of the frame before, the right line the left's of the same frame.
    if (readsAhead && span.numChannels == 2 && span.firstChannel == 0)
    {
        float* left = span.wet[0];
        float* right = span.wet[1];
        delayLine[0].readAhead (taps, left, span.count);
        delayLine[1].readAhead (taps, right, span.count);
        for (int k = 0; k < span.count; ++k)
        {
            const float other = k > 0 ? right[k - 1] : lastDelayed[1];
            stored[k] = saturate ((setting.rightFirst ? 0.0f : span.xin[0][k]) + feedback[k] * other);
        }
        delayLine[0].writeAhead (stored, span.count);
        for (int k = 0; k < span.count; ++k)
            stored[k] = saturate ((setting.rightFirst ? span.xin[1][k] : 0.0f) + feedback[k] * left[k]);
        delayLine[1].writeAhead (stored, span.count);
        lastDelayed = { left[span.count - 1], right[span.count - 1] };
        return;
    }
    for (int k = 0; k < span.count; ++k)
        for (int c = 0; c < span.numChannels; ++c)
        {
            const int channel = span.firstChannel + c;
            auto& line = delayLine[(size_t) channel];
            const float delayed = line.read (taps[k]);
            const bool takesInput = (channel == 0) != setting.rightFirst;
            const float other = lastDelayed[(size_t) (1 - channel)];
            line.write (saturate ((takesInput ? span.xin[c][k] : 0.0f) + feedback[k] * other));
            line.advance();
            lastDelayed[(size_t) channel] = delayed;
            span.wet[c][k] = delayed;
        }
}

void DelayModule::process (const ModuleRun& run) noexcept
{
    Setting setting { frame.knob (timeSlot), frame.knob (feedbackSlot), false, false };
    // With one channel prepared there is no other side to bounce to: ping-pong feeds back plainly.
    setting.pingPong = frame.load (pingPongSlot) > 0.5f && numChannels > 1;
    setting.rightFirst = frame.load (directionSlot) > 0.5f;

    frame.processRunInSpans<MixLaw::addedWet> (run.limitChannels (2), setting.time.sweeps || setting.feedback.sweeps,
                                               [this, &setting] (const EffectSpan& span) noexcept { echoSpan (span, setting); });
}
