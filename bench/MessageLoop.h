#pragma once

#include <functional>

// The message loop as a host runs it, for the benchmarks that open the window: waits for each
// next event and dispatches it, for the given wall-clock time.
namespace MessageLoop
{
double wallSeconds();
void runFor (double seconds);
// Runs it until the condition holds, for at most the given time; whether it holds.
bool runUntil (const std::function<bool()>& condition, double maxSeconds);
} // namespace MessageLoop
