#pragma once

#include <juce_events/juce_events.h>

namespace juce
{
// JUCE's own dispatcher, not in its public headers while modal loops are off.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

// Runs the messages already posted (and those they post in turn), without waiting for more.
inline void runPendingMessages (int maxMessages = 1000)
{
    for (int i = 0; i < maxMessages && juce::dispatchNextMessageOnSystemQueue (true); ++i)
    {
    }
}
