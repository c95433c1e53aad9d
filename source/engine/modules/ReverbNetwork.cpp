/*
 * Lays out all 24 delay memories of both banks in one block sized for the rate, and runs the
 * network one call at a time or in chunks. A chunk is worked out by computeChunk, then stored by
 * commitChunk for the calls that took place. Both paths share the delays' indices and filter
 * states, so a computed chunk must be committed before process runs again.
 */
#include "ReverbNetwork.h"
#include <algorithm>
#include "CombDamping.h"

namespace
{
// Lengths at 44.1 kHz; the right side's are the left's plus 23.
constexpr std::array<int, ReverbNetwork::numCombs> combTuning { 1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617 };
constexpr std::array<int, ReverbNetwork::numAllpasses> allpassTuning { 556, 441, 341, 225 };
constexpr int stereoSpread = 23;
} // namespace

void ReverbNetwork::setSizes (float rate)
{
    // Sized for the rate rather than held to fixed buffers, so every rate keeps the tuning. All
    // 24 delay memories share one block, a cache line apart, so their positions, which advance
    // together, do not crowd the same cache sets.
    constexpr int gap = 16;
    // At 48 kHz s is about 1.088, so the left 1116-sample comb gets 1214 samples and the right one
    // (1139) gets 1239; max keeps every delay at least one sample long.
    const float s = rate / 44100.0f;
    auto sizeOf = [s] (int length, int side) { return std::max (1, (int) (s * (float) (length + side * stereoSpread))); };

    // This pass only totals the sizes plus gaps, so the block is allocated once before any pointer
    // into it is handed out.
    size_t total = 0;
    for (int side = 0; side < 2; ++side)
    {
        for (const int length : combTuning)
            total += (size_t) sizeOf (length, side) + gap;
        for (const int length : allpassTuning)
            total += (size_t) sizeOf (length, side) + gap;
    }
    memory.assign (total, 0.0f);

    // A chunk's reads must all come before its stores, in every delay.
    chunkLimit = maxChunk;

    // This pass must walk the sizes in the same order as the total, or a delay would run past the
    // end of the block.
    float* next = memory.data();
    for (int side = 0; side < 2; ++side)
    {
        for (int i = 0; i < numCombs; ++i)
        {
            const int n = sizeOf (combTuning[(size_t) i], side);
            combs[(size_t) side][(size_t) i].setBuffer (next, n);
            // At 44.1 kHz the shortest delay is the 225-sample all-pass, so a chunk there holds at
            // most 225 calls.
            chunkLimit = std::min (chunkLimit, n);
            next += n + gap;
        }
        for (int i = 0; i < numAllpasses; ++i)
        {
            const int n = sizeOf (allpassTuning[(size_t) i], side);
            allpasses[(size_t) side][(size_t) i].setBuffer (next, n);
            chunkLimit = std::min (chunkLimit, n);
            next += n + gap;
        }
    }
}

void ReverbNetwork::clear() noexcept
{
    for (int side = 0; side < 2; ++side)
    {
        for (auto& c : combs[(size_t) side])
            c.clear();
        for (auto& a : allpasses[(size_t) side])
            a.clear();
    }
}

void ReverbNetwork::setCombs (float feedback, float damping) noexcept
{
    for (auto& side : combs)
        for (auto& c : side)
        {
            c.setFeedback (feedback);
            c.setDamping (damping);
        }
}

void ReverbNetwork::setAllpassFeedback (float feedback) noexcept
{
    for (auto& side : allpasses)
        for (auto& a : side)
            a.setFeedback (feedback);
}

float ReverbNetwork::process (float input, int side) noexcept
{
    // Both banks take the same input; running them side by side gives two independent sums.
    std::array<float, 2> out {};
    for (int i = 0; i < numCombs; ++i)
    {
        out[0] += combs[0][(size_t) i].process (input);
        out[1] += combs[1][(size_t) i].process (input);
    }
    for (int i = 0; i < numAllpasses; ++i)
    {
        out[0] = allpasses[0][(size_t) i].process (out[0]);
        out[1] = allpasses[1][(size_t) i].process (out[1]);
    }
    // Both banks have advanced; only the chosen side's sum comes back.
    return out[(size_t) side];
}

void ReverbNetwork::computeChunk (int count) noexcept
{
    for (int side = 0; side < 2; ++side)
    {
        float* out = output[(size_t) side].data();
        // The comb outputs are summed into output, which the all-passes later turn into the final
        // signal in place.
        std::fill (out, out + count, 0.0f);
        for (int i = 0; i < numCombs; ++i)
            combs[(size_t) side][(size_t) i].read (combChunk[(size_t) side][(size_t) i].data(), out, count);
    }

    // One row per comb of both sides, each starting from that comb's current filter state.
    std::array<float*, CombDamping::numRows> rows;
    std::array<float, CombDamping::numRows> states;
    for (int side = 0, r = 0; side < 2; ++side)
        for (int i = 0; i < numCombs; ++i, ++r)
        {
            rows[(size_t) r] = combChunk[(size_t) side][(size_t) i].data();
            states[(size_t) r] = combs[(size_t) side][(size_t) i].getFilterStore();
        }
    // setCombs gives every comb the same damping, so the first comb's value serves all rows.
    const float damp1 = combs[0][0].getDamping();
    CombDamping::run (rows.data(), states.data(), damp1, 1.0f - damp1, count);

    // Each all-pass reads output as the previous one left it, keeping the series order 0 to 3.
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < numAllpasses; ++i)
            allpasses[(size_t) side][(size_t) i].diffuse (output[(size_t) side].data(), allpassChunk[(size_t) side][(size_t) i].data(), count);
}

void ReverbNetwork::commitChunk (const float* inputs, int count) noexcept
{
    // With no calls taken place nothing is stored and every position stays where it was.
    if (count < 1)
        return;
    for (int side = 0; side < 2; ++side)
    {
        for (int i = 0; i < numCombs; ++i)
            combs[(size_t) side][(size_t) i].write (inputs, combChunk[(size_t) side][(size_t) i].data(), count);
        for (int i = 0; i < numAllpasses; ++i)
            allpasses[(size_t) side][(size_t) i].write (allpassChunk[(size_t) side][(size_t) i].data(), count);
    }
}
