#pragma once

// What the process holds, for the memory benchmarks: resident memory (the pages the system
// backs, as a host's task manager shows them) and the bytes malloc has handed out and not had
// back. Both in bytes; 0 where the platform gives no figure.
namespace ProcessMemory
{
double residentBytes();
double heapBytes();

constexpr double megabyte = 1024.0 * 1024.0;
} // namespace ProcessMemory
