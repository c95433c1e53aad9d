#include "MessageLoop.h"
#include <chrono>
#include <juce_events/juce_events.h>

namespace juce
{
// JUCE's own dispatcher, not in its public headers while modal loops are off.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace MessageLoop
{
double wallSeconds()
{
    return std::chrono::duration<double> (std::chrono::steady_clock::now().time_since_epoch()).count();
}

void runFor (double seconds)
{
    const auto end = wallSeconds() + seconds;
    while (wallSeconds() < end)
        juce::dispatchNextMessageOnSystemQueue (false); // waits for the next event, as a host's loop does
}

bool runUntil (const std::function<bool()>& condition, double maxSeconds)
{
    const auto end = wallSeconds() + maxSeconds;
    while (! condition() && wallSeconds() < end)
        juce::dispatchNextMessageOnSystemQueue (false);
    return condition();
}
} // namespace MessageLoop
