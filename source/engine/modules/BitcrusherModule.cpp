#include "BitcrusherModule.h"

namespace
{
constexpr int bitSlot = slotOf (ParamIndex::bitcrusherBit);
}

void BitcrusherModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    numChannels = (int) spec.numChannels;
    reset();
}

void BitcrusherModule::reset()
{
    heldSample = {};
    holdCounter = {};
}

int BitcrusherModule::holdFactor (float bits) noexcept
{
    return std::max (1, (int) ((16.0f - bits) * 0.3f + 1.0f));
}

float BitcrusherModule::quantise (float v, float bits) noexcept
{
    if (bits >= 16.0f)
        return v;

    const float step = 2.0f / std::pow (2.0f, bits);
    const float dither = (random.nextUnit() - 0.5f) * step * 0.5f;
    return juce::jlimit (-1.0f, 1.0f, std::round ((v + dither) / step) * step);
}

float BitcrusherModule::processSample (float x, int channel, int stutterPos, int stutterLen, int refreshPos, int refreshLen)
{
    const int mode = frame.getFollowMode();
    if (mode == followInactive)
        return x;

    const float p = getFollowProgress (mode, { stutterPos, stutterLen, refreshPos, refreshLen });
    const float xin = x * frame.inputGain (frame.modulated (frame.inputSlot(), p));
    const float m = frame.modulated (frame.mixSlot(), p);

    // Mix off applies the Output knob as set, not as swept.
    if (std::abs (m) < 0.001f)
        return xin * frame.outputGain (frame.load (frame.outputSlot()));

    const auto c = (size_t) juce::jlimit (0, 1, channel);
    const float bits = frame.modulated (bitSlot, p);
    if (holdCounter[c] % (std::uint32_t) holdFactor (bits) == 0)
        heldSample[c] = quantise (xin, bits);
    holdCounter[c] = (holdCounter[c] + 1) % counterPeriod;

    return applyMixLaw (MixLaw::gainedCrossfade, x, xin, heldSample[c], m / 100.0f,
                        frame.outputGain (frame.modulated (frame.outputSlot(), p)));
}
