/*
 * Reads the process's resident memory from the kernel and, under glibc, the bytes malloc has in
 * use; each falls back to 0.
 */
#include "ProcessMemory.h"
#include <cstdio>
#include <unistd.h>
#if defined(__GLIBC__)
 #include <malloc.h>
#endif

namespace ProcessMemory
{
double residentBytes()
{
    long pages = 0, resident = 0;
    if (auto* f = std::fopen ("/proc/self/statm", "r"))
    {
        // The second field of statm counts resident pages, which is multiplied by the page size;
        // an unreadable file leaves 0.
        if (std::fscanf (f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose (f);
    }
    return (double) resident * (double) sysconf (_SC_PAGESIZE);
}

double heapBytes()
{
   #if defined(__GLIBC__)
    const auto info = mallinfo2();
    return (double) info.uordblks + (double) info.hblkhd; // small chunks in use + mmapped chunks
   #else
    return 0.0;
   #endif
}
} // namespace ProcessMemory
