#include "LimiterModule.h"

namespace
{
constexpr int thresholdSlot = slotOf (ParamIndex::limiterThreshold);
constexpr int releaseSlot = slotOf (ParamIndex::limiterRelease);

// Applies a knob's gain unless it is within 0.001 dB of unity or not a finite number.
void applyGain (const juce::dsp::AudioBlock<float>& block, float dB) noexcept
{
    if (std::abs (dB) <= 0.001f)
        return;
    const float gain = decibelsToGain (dB);
    if (std::isfinite (gain))
        block.multiplyBy (gain);
}

void replaceNonFinite (const juce::dsp::AudioBlock<float>& block, bool clip) noexcept
{
    for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
    {
        auto* data = block.getChannelPointer (ch);
        for (size_t i = 0; i < block.getNumSamples(); ++i)
        {
            const float v = std::isfinite (data[i]) ? data[i] : 0.0f;
            data[i] = clip ? juce::jlimit (-1.0f, 1.0f, v) : v;
        }
    }
}
} // namespace

void LimiterModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    numChannels = (int) spec.numChannels;
    limiter.prepare (spec);
    if (dryBuffer.getNumChannels() != (int) spec.numChannels || dryBuffer.getNumSamples() != (int) spec.maximumBlockSize)
        dryBuffer.setSize ((int) spec.numChannels, (int) spec.maximumBlockSize);
    lookahead = 0;
    handedOver = false;
    setThresholdAndRelease (frame.load (thresholdSlot), frame.load (releaseSlot));
    reset();
}

void LimiterModule::reset()
{
    limiter.reset();
    dryBuffer.clear();
}

void LimiterModule::setThresholdAndRelease (float thresholdDb, float releaseMs) noexcept
{
    // Each setter redesigns the whole limiter, and the result depends only on the values it
    // holds, so one that would hand over the value the limiter already has is left out.
    const float threshold = juce::jlimit (-24.0f, 0.0f, thresholdDb), release = juce::jlimit (1.0f, 100.0f, releaseMs);
    if (! (handedOver && threshold == handedThreshold))
        limiter.setThreshold (threshold);
    if (! (handedOver && release == handedRelease))
        limiter.setRelease (release);
    handedThreshold = threshold;
    handedRelease = release;
    handedOver = true;
}

void LimiterModule::processBlock (juce::AudioBuffer<float>& buffer, const SlicePosition& after) noexcept
{
    const int mode = frame.getFollowMode();
    const int n = buffer.getNumChannels(), total = buffer.getNumSamples();
    const int maxPiece = dryBuffer.getNumSamples();
    if (mode == followInactive || n > dryBuffer.getNumChannels() || n < 1 || total < 1 || maxPiece < 1)
        return;

    // The knobs are read once, at the positions the engine reached by the end of the block.
    const float p = getFollowProgress (mode, after);
    const BlockKnobs knobs { frame.knob (frame.mixSlot()).at (p), frame.knob (frame.inputSlot()).at (p),
                             frame.knob (frame.outputSlot()).at (p) };
    if (std::abs (knobs.mix) >= 0.001f)
        setThresholdAndRelease (frame.knob (thresholdSlot).at (p), frame.knob (releaseSlot).at (p));

    // A block longer than the prepared maximum is limited in pieces that fit the dry copy.
    const juce::dsp::AudioBlock<float> whole (buffer);
    for (int start = 0; start < total; start += maxPiece)
        processPiece (whole.getSubBlock ((size_t) start, (size_t) std::min (maxPiece, total - start)), knobs);
}

void LimiterModule::processPiece (const juce::dsp::AudioBlock<float>& block, const BlockKnobs& knobs) noexcept
{
    applyGain (block, knobs.inputDb);
    if (std::abs (knobs.mix) < 0.001f)
    {
        applyGain (block, knobs.outputDb);
        return;
    }

    const auto numSamples = block.getNumSamples();
    juce::dsp::AudioBlock<float> dry (dryBuffer);
    dry = dry.getSubsetChannelBlock (0, block.getNumChannels()).getSubBlock (0, numSamples);
    dry.copyFrom (block);

    replaceNonFinite (block, false);
    auto limited = block;
    limiter.process (juce::dsp::ProcessContextReplacing<float> (limited));
    replaceNonFinite (block, true);

    if (knobs.mix < 99.9f)
    {
        const float m = juce::jlimit (0.0f, 1.0f, knobs.mix * 0.01f);
        for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
        {
            auto* wet = block.getChannelPointer (ch);
            const auto* d = dry.getChannelPointer (ch);
            for (size_t i = 0; i < numSamples; ++i)
            {
                // The limited sample is finite here; a dry sample that is not stays out of the blend.
                wet[i] = std::isfinite (d[i]) ? d[i] * (1.0f - m) + wet[i] * m : 0.0f;
            }
        }
    }

    applyGain (block, knobs.outputDb);
}
