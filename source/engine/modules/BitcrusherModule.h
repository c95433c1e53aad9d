#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include "ModuleFrame.h"
#include "RuntimeRandom.h"

// Word-length reduction with a quarter-step random dither; below 13 bits each new sample is
// also held for a few samples, lowering the effective rate. Every channel is processed,
// channels above 1 sharing channel 1's hold state.
class BitcrusherModule
{
public:
    static constexpr EffectModuleId id = EffectModuleId::bitcrusher;
    ModuleFrame frame { id };

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();
    void process (const ModuleRun& run) noexcept;

    // The level nearest v + dither on a grid of 2 / 2^bits, within -1..1; 16 bits and above
    // pass v untouched.
    float quantise (float v, float bits) noexcept;
    // How many samples each taken sample is held at a (possibly fractional) bit depth: 1 to 5.
    static int holdFactor (float bits) noexcept;

    RuntimeRandom& getRandom() noexcept { return random; }

private:
    // One gained sample of a channel: a new take when the count reaches a multiple of the hold.
    float crush (float xin, int channel, float bits) noexcept;
    // What a bit depth fixes, worked out again only when the depth moves: both channels of a
    // sample see the same depth, and a still knob the same one throughout.
    void setDepth (float bits) noexcept;

    // The counter runs modulo 60, a multiple of every hold factor, so it never overflows and a
    // Bit sweep sees the same phase an unbounded count would give.
    static constexpr std::uint32_t counterPeriod = 60;

    int numChannels = 0;
    float depth = std::numeric_limits<float>::quiet_NaN(); // none worked out yet
    float depthStep = 0.0f;         // 2 / 2^bits, below 16 bits
    std::uint64_t depthTakes = 1u;  // bit n set when a count of n takes a sample at this depth

    std::array<float, 2> heldSample {};
    std::array<std::uint32_t, 2> holdCounter {};
    RuntimeRandom random;
};
