#pragma once

#include <cstdint>

// Noise draws for the effect modules: integers uniform over 0..32767, like the C runtime's
// rand(), but held per module instance so that no two instances share a sequence position and
// tests can seed it. The generator is the classic linear congruential one (multiplier 214013,
// increment 2531011, bits 16..30), which starts from seed 1 as an unseeded rand() would.
class RuntimeRandom
{
public:
    static constexpr int maxValue = 32767;

    void seed (std::uint32_t newSeed) noexcept { state = newSeed; }

    int next() noexcept
    {
        state = state * 214013u + 2531011u;
        return (int) ((state >> 16) & 0x7fffu);
    }

    // A draw divided by 32767: 0..1 inclusive.
    float nextUnit() noexcept { return (float) next() / (float) maxValue; }

private:
    std::uint32_t state = 1;
};
