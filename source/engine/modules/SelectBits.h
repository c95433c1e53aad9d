#pragma once

#include <cstdint>
#include <cstring>

// How the shared kernels (fastTanh, tapBehind) choose between two values, each given
// as a function that works it out.
//
// BranchPick works out only the value it picks: one value at a time, behind a well-predicted
// branch.
//
// BitPick works out both and picks by a bit mask, for loops meant to vectorise. Written as a
// conditional, GCC moves a floating-point arm's arithmetic under the condition (arithmetic that
// may trap is not done speculatively) and the branch left behind keeps the loop from
// vectorising. The value picked is bit for bit the same.
struct BranchPick
{
    template <typename WhenTrue, typename WhenFalse>
    float operator() (bool condition, WhenTrue&& whenTrue, WhenFalse&& whenFalse) const noexcept
    {
        return condition ? whenTrue() : whenFalse();
    }
};

struct BitPick
{
    template <typename WhenTrue, typename WhenFalse>
    float operator() (bool condition, WhenTrue&& whenTrue, WhenFalse&& whenFalse) const noexcept
    {
        const float a = whenTrue(), b = whenFalse();
        std::uint32_t t, f;
        std::memcpy (&t, &a, sizeof (t));
        std::memcpy (&f, &b, sizeof (f));
        const std::uint32_t mask = 0u - (std::uint32_t) condition;
        const std::uint32_t picked = (t & mask) | (f & ~mask);
        float result;
        std::memcpy (&result, &picked, sizeof (result));
        return result;
    }
};
