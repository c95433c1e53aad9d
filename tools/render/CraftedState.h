#pragma once

#include <juce_core/juce_core.h>

// Component states built around one the bundle saved, in shapes a damaged or hostile project
// has, for the tests and benchmarks that hand them to the bundle. The component state is our
// block, then JUCE's trailer: an 8-byte zero, its private section (a ValueTree), the section's
// size (8 bytes) and "JUCEPrivateData".
namespace CraftedState
{
// The state with its private section replaced and the size field telling the new section's size.
juce::MemoryBlock withSection (const juce::MemoryBlock& state, const juce::MemoryBlock& section);

// A private section of `properties` void properties named p0000000, p0000001, ... and no
// children, written byte by byte: JUCE's own writer takes time in the square of the count.
juce::MemoryBlock sectionOfManyNames (int properties);

// Our block, the zero, `filler` bytes of 'A', then `trailers` trailers whose sizes all point at
// that zero.
juce::MemoryBlock stackedTrailers (const juce::MemoryBlock& state, size_t filler, int trailers);
} // namespace CraftedState
