#pragma once

#include <atomic>
#include <cstddef>

// Counts heap allocations made by the current thread while a ScopedAllocationCount lives.
namespace AllocationCounter
{
void begin() noexcept;
std::size_t end() noexcept;
} // namespace AllocationCounter

struct ScopedAllocationCount
{
    ScopedAllocationCount() noexcept { AllocationCounter::begin(); }
    std::size_t finish() noexcept { return AllocationCounter::end(); }
};
