#pragma once

// The damping filters of the reverb's sixteen combs along a chunk of calls: the one true
// recursion in the network, each comb's state depending on its previous one. Each row holds one
// comb's delayed samples and receives the filter states they lead to: state = flush (delayed
// damp2 + state damp1), starting from the comb's state in states, which ends at the last one.
namespace CombDamping
{
constexpr int numRows = 16;

void run (float* const* rows, float* states, float damp1, float damp2, int count) noexcept;
} // namespace CombDamping
