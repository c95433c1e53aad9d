/*
 * Reduces the word length and the sample rate. crush takes a new dithered, quantised sample only
 * on counts whose bit is set in a 64-bit mask built for the current hold factor, and otherwise
 * repeats the held sample. The values a depth fixes are cached by setDepth and worked out again
 * only when the Bit value changes. process runs crush through the frame's gained crossfade, or
 * through a loop of its own when Output sweeps, so that mix off can use the set Output gain.
 */
#include "BitcrusherModule.h"

namespace
{
constexpr int bitSlot = slotOf (ParamIndex::bitcrusherBit);

// The counts 0..period-1 that are multiples of a hold factor, as bits of a mask.
constexpr std::uint64_t takesEvery (std::uint32_t hold, std::uint32_t period) noexcept
{
    std::uint64_t mask = 0;
    for (std::uint32_t n = 0; n < period; n += hold)
        mask |= std::uint64_t { 1 } << n;
    return mask;
}

// The masks of the hold factors a bit depth of 1..16 gives, ready made.
constexpr std::array<std::uint64_t, 6> commonTakes (std::uint32_t period) noexcept
{
    std::array<std::uint64_t, 6> masks {};
    // Entry 0 stays empty, as holdFactor never returns less than 1.
    for (std::uint32_t hold = 1; hold < masks.size(); ++hold)
        masks[hold] = takesEvery (hold, period);
    return masks;
}

// The quantiser with the step of its depth already worked out.
inline float quantiseWithStep (float v, float step, RuntimeRandom& random) noexcept
{
    // The dither is (nextUnit - 0.5) times half a step. At 8 bits the step is 2 / 256 = 0.0078125.
    const float dither = (random.nextUnit() - 0.5f) * step * 0.5f;
    return juce::jlimit (-1.0f, 1.0f, std::round ((v + dither) / step) * step);
}
} // namespace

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
    // 16 bits gives 1, 12 bits gives 4 * 0.3 + 1 = 2.2, which truncates to 2, and 1 bit gives 5.5,
    // which truncates to 5.
    return std::max (1, (int) ((16.0f - bits) * 0.3f + 1.0f));
}

float BitcrusherModule::quantise (float v, float bits) noexcept
{
    if (bits >= 16.0f)
        return v;
    return quantiseWithStep (v, 2.0f / std::pow (2.0f, bits), random);
}

void BitcrusherModule::setDepth (float bits) noexcept
{
    static_assert (counterPeriod <= 64, "the takes of a depth are bits of one 64-bit mask");
    depth = bits;
    static constexpr auto ready = commonTakes (counterPeriod);
    const auto hold = (std::uint32_t) holdFactor (bits);
    // Hold factors above 5 arise only from negative depths, and their mask is built on the spot.
    depthTakes = hold < ready.size() ? ready[hold] : takesEvery (hold, counterPeriod);
    // At 16 bits and above the old step is kept, since crush then passes samples without
    // quantising them.
    if (bits < 16.0f)
        depthStep = 2.0f / std::pow (2.0f, bits);
}

float BitcrusherModule::crush (float xin, int channel, float bits) noexcept
{
    if (bits != depth)
        setDepth (bits);
    // Channels above 1 go on with channel 1's take and count.
    const auto c = (size_t) juce::jlimit (0, 1, channel);
    // With hold 2 a channel takes a sample on counts 0, 2, 4, ... and repeats the held value on
    // the odd counts in between.
    if ((depthTakes >> holdCounter[c]) & 1u)
        heldSample[c] = bits >= 16.0f ? xin : quantiseWithStep (xin, depthStep, random);
    holdCounter[c] = holdCounter[c] + 1 < counterPeriod ? holdCounter[c] + 1 : 0;
    return heldSample[c];
}

void BitcrusherModule::process (const ModuleRun& run) noexcept
{
    const Knob bits = frame.knob (bitSlot), output = frame.knob (frame.outputSlot());
    auto kernel = [&] (float xin, int channel, int, float p) noexcept { return crush (xin, channel, bits.at (p)); };
    if (! output.sweeps)
    {
        frame.processRun<MixLaw::gainedCrossfade> (run, bits.sweeps, kernel);
        return;
    }

    // A swept Output: the mixed-in samples take it as swept, but mix off applies it as set.
    const int mode = frame.getFollowMode();
    // An inactive follow mode leaves the run's samples as they came in.
    if (mode == followInactive)
        return;
    const Knob input = frame.knob (frame.inputSlot()), mix = frame.knob (frame.mixSlot());
    const float setGain = decibelsToGain (output.value);
    const RunProgress progress (mode, run.start);
    for (int i = 0; i < run.numSamples; ++i)
    {
        const float p = progress.at (i);
        const float inGain = frame.inputGain (input.at (p));
        const float m = mix.at (p);
        const float outGain = frame.outputGain (output.at (p));
        for (int c = 0; c < run.numChannels; ++c)
        {
            float& x = run.channels[c][i];
            const float xin = x * inGain;
            // A mix whose magnitude is below 0.001 skips the kernel, so neither the hold counters
            // nor the random sequence advance.
            x = std::abs (m) < 0.001f ? xin * setGain
                                      : mixLaw<MixLaw::gainedCrossfade> (x, xin, kernel (xin, run.firstChannel + c, i, p), m / 100.0f, outGain);
        }
    }
}
