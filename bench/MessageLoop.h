#pragma once

// The message loop as a host runs it, for the benchmarks that open the window: waits for each
// next event and dispatches it, for the given wall-clock time.
namespace MessageLoop
{
double wallSeconds();
void runFor (double seconds);
} // namespace MessageLoop
