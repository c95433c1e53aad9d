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

int LofiModule::holdFor (float degrade) noexcept
{
    if (degrade != lastDegrade)
    {
        lastDegrade = degrade;
        lastHold = holdLength (degrade);
    }
    return lastHold;
}

void LofiModule::process (const ModuleRun& run) noexcept
{
    const int mode = frame.getFollowMode();
    const int channels = std::min (run.numChannels, numChannels - run.firstChannel);
    if (mode == followInactive || channels <= 0 || ! (frame.sampleRate > 0.0f))
        return;

    const Knob degrade = frame.knob (degradeSlot), mix = frame.knob (frame.mixSlot());
    const Knob input = frame.knob (frame.inputSlot()), output = frame.knob (frame.outputSlot());
    const bool sweeps = degrade.sweeps || mix.sweeps || input.sweeps || output.sweeps;
    const RunProgress progress (mode, run.start);

    for (int i = 0; i < run.numSamples; ++i)
    {
        const float p = sweeps ? progress.at (i) : 0.0f;
        const float m = mix.at (p);
        // Mix off leaves the input as it came, without either gain.
        if (std::abs (m) < 0.001f)
            continue;

        const float outGain = outputGain (output.at (p));
        const float inGain = inputGain (input.at (p));
        const int hold = holdFor (degrade.at (p));
        for (int c = 0; c < channels; ++c)
        {
            float& x = run.channels[c][i];
            const float xin = x * inGain;
            float wet = xin;
            if (hold > 0)
            {
                const auto ch = (size_t) (run.firstChannel + c);
                if (holdCounter[ch] <= 0)
                {
                    heldSample[ch] = xin;
                    holdCounter[ch] = hold;
                }
                else
                {
                    --holdCounter[ch];
                }
                wet = heldSample[ch];
            }
            x = mixLaw<MixLaw::gainedDryCrossfade> (x, xin, wet, m / 100.0f, outGain);
        }
    }
}
