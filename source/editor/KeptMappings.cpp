#include "KeptMappings.h"
#include <algorithm>
#include <mutex>
#include <vector>
#if JUCE_WINDOWS
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #include <windows.h>
#else
 #include <sys/mman.h>
#endif

namespace
{
juce::uint8* mapPixels (size_t bytes)
{
   #if JUCE_WINDOWS
    return static_cast<juce::uint8*> (VirtualAlloc (nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
   #else
    // Every page is put in place writable at once. JUCE's renderer blends, reading each pixel
    // before it writes it; a fresh page read first is the system's shared zero page, and the
    // write after it copies that page and flushes the address from every core the process runs
    // on, an interrupt to each. With two workers drawing side by side that doubled the time of
    // every picture, and so of each step of a drag with a popup open.
    int flags = MAP_PRIVATE | MAP_ANONYMOUS;
   #ifdef MAP_POPULATE
    flags |= MAP_POPULATE;
   #endif
    auto* p = mmap (nullptr, bytes, PROT_READ | PROT_WRITE, flags, -1, 0);
    return p == MAP_FAILED ? nullptr : static_cast<juce::uint8*> (p);
   #endif
}

void unmapPixels (const KeptMappings::Mapping& mapping) noexcept
{
   #if JUCE_WINDOWS
    VirtualFree (mapping.pixels, 0, MEM_RELEASE);
   #else
    munmap (mapping.pixels, mapping.capacity);
   #endif
}

struct Kept
{
    std::mutex mutex;
    std::vector<KeptMappings::Mapping> mappings;
    size_t bytes = 0;
    int resizing = 0;

    // Never destroyed: pictures may be freed while the process ends.
    static Kept& get()
    {
        static auto* kept = new Kept();
        return *kept;
    }
};
} // namespace

KeptMappings::Mapping KeptMappings::take (size_t bytes)
{
    auto& kept = Kept::get();
    bool rounded = false;
    {
        const std::lock_guard<std::mutex> lock (kept.mutex);
        auto best = kept.mappings.end();
        for (auto it = kept.mappings.begin(); it != kept.mappings.end(); ++it)
            if (it->capacity >= bytes && (best == kept.mappings.end() || it->capacity < best->capacity))
                best = it;
        if (best != kept.mappings.end())
        {
            const auto mapping = *best;
            kept.mappings.erase (best);
            kept.bytes -= mapping.capacity;
            return mapping;
        }
        rounded = kept.resizing > 0;
    }
    const auto capacity = rounded ? (bytes + roundingBytes - 1) / roundingBytes * roundingBytes : bytes;
    return { mapPixels (capacity), capacity, true };
}

void KeptMappings::give (Mapping mapping)
{
    if (mapping.pixels == nullptr)
        return;
    auto& kept = Kept::get();
    {
        const std::lock_guard<std::mutex> lock (kept.mutex);
        if (kept.resizing > 0 && kept.bytes + mapping.capacity <= capBytes)
        {
            mapping.zeroed = false;
            kept.mappings.push_back (mapping);
            kept.bytes += mapping.capacity;
            return;
        }
    }
    unmapPixels (mapping);
}

KeptMappings::WhileResizing::WhileResizing()
{
    auto& kept = Kept::get();
    const std::lock_guard<std::mutex> lock (kept.mutex);
    ++kept.resizing;
}

KeptMappings::WhileResizing::~WhileResizing()
{
    auto& kept = Kept::get();
    std::vector<Mapping> handedBack;
    {
        const std::lock_guard<std::mutex> lock (kept.mutex);
        if (--kept.resizing > 0)
            return;
        handedBack.swap (kept.mappings);
        kept.bytes = 0;
    }
    for (const auto& mapping : handedBack)
        unmapPixels (mapping);
}

size_t KeptMappings::getKeptBytes()
{
    auto& kept = Kept::get();
    const std::lock_guard<std::mutex> lock (kept.mutex);
    return kept.bytes;
}
