#include "LofiModule.h"
#include <cstring>
#include <limits>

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

namespace
{
// Floats in their numeric order as integers (-0 just below +0), and back.
std::int32_t orderOf (float x) noexcept
{
    std::int32_t bits;
    std::memcpy (&bits, &x, sizeof (bits));
    return bits < 0 ? std::numeric_limits<std::int32_t>::min() - bits : bits;
}

float floatOf (std::int32_t order) noexcept
{
    const std::int32_t bits = order < 0 ? std::numeric_limits<std::int32_t>::min() - order : order;
    float x;
    std::memcpy (&x, &bits, sizeof (x));
    return x;
}
} // namespace

int LofiModule::newHoldFor (float degrade) noexcept
{
    lastHold = holdLength (degrade);
    holdLow = 1.0f;
    holdHigh = 0.0f;
    if (std::isnan (degrade))
        return lastHold;

    // The hold never shrinks as Degrade grows, so the Degrade values giving this hold form one
    // stretch of floats around this one: its ends, found by halving, bound the next values
    // that need no new hold. The searches start one step past -inf and +inf, never read.
    std::int64_t below = (std::int64_t) orderOf (-std::numeric_limits<float>::infinity()) - 1, above = orderOf (degrade);
    while (above - below > 1) // the lowest with this hold lies in below+1..above
    {
        const std::int64_t middle = below + (above - below) / 2;
        (holdLength (floatOf ((std::int32_t) middle)) < lastHold ? below : above) = middle;
    }
    holdLow = floatOf ((std::int32_t) above);
    below = orderOf (degrade);
    above = (std::int64_t) orderOf (std::numeric_limits<float>::infinity()) + 1;
    while (above - below > 1) // the highest with this hold lies in below..above-1
    {
        const std::int64_t middle = below + (above - below) / 2;
        (holdLength (floatOf ((std::int32_t) middle)) > lastHold ? above : below) = middle;
    }
    holdHigh = floatOf ((std::int32_t) below);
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
    // A knob that holds still gives one gain or hold for the whole run.
    const float fixedOutGain = outputGain (output.value), fixedInGain = inputGain (input.value);
    const int fixedHold = holdFor (degrade.value);

    for (int i = 0; i < run.numSamples; ++i)
    {
        const float p = sweeps ? progress.at (i) : 0.0f;
        const float m = mix.at (p);
        // Mix off leaves the input as it came, without either gain.
        if (std::abs (m) < 0.001f)
            continue;

        const float outGain = output.sweeps ? outputGain (output.at (p)) : fixedOutGain;
        const float inGain = input.sweeps ? inputGain (input.at (p)) : fixedInGain;
        const int hold = degrade.sweeps ? holdFor (degrade.at (p)) : fixedHold;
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
