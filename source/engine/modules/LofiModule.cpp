#include "LofiModule.h"

namespace
{
constexpr int degradeSlot = slotOf (ParamIndex::lofiDegrade);
}

float LofiModule::PlainGain::operator() (float dB) noexcept
{
    if (dB != lastDb)
    {
        lastDb = dB;
        lastGain = std::pow (10.0f, dB / 20.0f);
    }
    return lastGain;
}

void LofiModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    if (spec.maximumBlockSize == 0 || spec.numChannels == 0)
        return;
    frame.sampleRate = (float) spec.sampleRate;
    numChannels = std::min ((int) spec.numChannels, 2);
}

// The hold survives transport stops and preparations: a restart continues the old countdown.
void LofiModule::reset() {}

int LofiModule::holdLength (float degrade) noexcept
{
    float f = (100.0f - degrade) / 100.0f;
    f = f < 0.05f ? 0.05f : std::min (f, 1.0f);
    if ((double) f >= 0.99)
        return 0;
    return std::max (1, (int) (1.0 / (double) f));
}

float LofiModule::processSample (float x, int channel, int stutterPos, int stutterLen, int refreshPos, int refreshLen)
{
    const int mode = frame.getFollowMode();
    if (mode == followInactive || channel < 0 || channel >= numChannels || ! (frame.sampleRate > 0.0f))
        return x;

    const float p = getFollowProgress (mode, { stutterPos, stutterLen, refreshPos, refreshLen });
    const float m = frame.modulated (frame.mixSlot(), p);
    if (std::abs (m) < 0.001f)
        return x;

    const float outGain = outputGain (frame.modulated (frame.outputSlot(), p));
    const float xin = x * inputGain (frame.modulated (frame.inputSlot(), p));

    float wet = xin;
    if (const int n = holdLength (frame.modulated (degradeSlot, p)); n > 0)
    {
        const auto ch = (size_t) channel;
        if (holdCounter[ch] <= 0)
        {
            heldSample[ch] = xin;
            holdCounter[ch] = n;
        }
        else
        {
            --holdCounter[ch];
        }
        wet = heldSample[ch];
    }

    return applyMixLaw (MixLaw::gainedDryCrossfade, x, xin, wet, m / 100.0f, outGain);
}
