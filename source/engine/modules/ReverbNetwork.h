#pragma once

#include <array>
#include <vector>
#include "ReverbAllpass.h"
#include "ReverbComb.h"

// The reverb's two banks of eight parallel combs, each followed by four series all-passes, all
// fed the same input on every call. A call's input reaches the outputs only after the shortest
// comb, so the outputs of a chunk of calls no longer than the shortest delay are known before
// its inputs: computeChunk works them out along time, bank by bank, and commitChunk stores the
// inputs of however many of those calls then took place. The outputs and the memories end
// exactly as the same calls of process would leave them.
class ReverbNetwork
{
public:
    static constexpr int numCombs = 8, numAllpasses = 4;
    static constexpr int maxChunk = 256;

    // Sizes every delay for the rate (allocates: call with the audio stopped) and clears them.
    void setSizes (float rate);
    void clear() noexcept;
    void setCombs (float feedback, float damping) noexcept;
    void setAllpassFeedback (float feedback) noexcept;

    // One call: input into both banks, the given side's output back.
    float process (float input, int side) noexcept;

    // The longest chunk computeChunk takes; 0 before the first setSizes.
    int getChunkLimit() const noexcept { return chunkLimit; }
    // Outputs of the next count calls (1..getChunkLimit()), per side, from what the memories hold.
    void computeChunk (int count) noexcept;
    const float* chunkOutput (int side) const noexcept { return output[(size_t) side].data(); }
    // The first count calls of the computed chunk took place with these inputs.
    void commitChunk (const float* inputs, int count) noexcept;

    const ReverbComb& comb (int side, int index) const noexcept { return combs[(size_t) side][(size_t) index]; }
    const ReverbAllpass& allpass (int side, int index) const noexcept { return allpasses[(size_t) side][(size_t) index]; }

private:
    std::array<std::array<ReverbComb, numCombs>, 2> combs;
    std::array<std::array<ReverbAllpass, numAllpasses>, 2> allpasses;
    std::vector<float> memory;
    int chunkLimit = 0;

    // Per comb: the delayed samples of the chunk, then the filter states they lead to.
    std::array<std::array<std::array<float, maxChunk>, numCombs>, 2> combChunk {};
    // Per all-pass: the values the chunk's calls store.
    std::array<std::array<std::array<float, maxChunk>, numAllpasses>, 2> allpassChunk {};
    std::array<std::array<float, maxChunk>, 2> output {};
};
