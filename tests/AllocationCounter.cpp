#include "AllocationCounter.h"
#include <cstdlib>

// Every heap allocation goes through malloc (operator new and JUCE's HeapBlock alike), so the
// test binary interposes the malloc family and counts calls on threads that asked for it.
namespace
{
thread_local bool counting = false;
thread_local std::size_t allocations = 0;
} // namespace

namespace AllocationCounter
{
void begin() noexcept { allocations = 0; counting = true; }
std::size_t end() noexcept { counting = false; return allocations; }
} // namespace AllocationCounter

#if ! defined (__SANITIZE_THREAD__) && ! defined (__SANITIZE_ADDRESS__) && defined (__GLIBC__)
extern "C"
{
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);

void* malloc (std::size_t size)
{
    if (counting) ++allocations;
    return __libc_malloc (size);
}

void* calloc (std::size_t n, std::size_t size)
{
    if (counting) ++allocations;
    return __libc_calloc (n, size);
}

void* realloc (void* p, std::size_t size)
{
    if (counting) ++allocations;
    return __libc_realloc (p, size);
}
}
#endif
