#pragma once

#include <juce_core/juce_core.h>

// Tempo-synced lengths: division index 0..22 ("1/128 T" .. "2 BARS"); 23 and 24 complete the
// table but no parameter reaches them.
namespace NoteDivision
{
inline constexpr int numNamed = 23;
inline constexpr int tableSize = 25;

// Length in quarter notes of a division index (clamped to 0..24).
float quarterNotes (int index) noexcept;

// Index from a parameter value: truncated toward zero, clamped to 0..24.
int indexFromValue (float value) noexcept;

// Samples of a division at a tempo, never below one sample.
int lengthInSamples (int index, float bpm, float sampleRate) noexcept;

// The name shown in the editor; indices outside 0..22 are clamped.
juce::String getName (int index);
} // namespace NoteDivision
