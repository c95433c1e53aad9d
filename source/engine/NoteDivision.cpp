/*
 * Maps a division index to a length in quarter notes, a length in samples or a display name. Every
 * entry point clamps its index first, so out-of-range input reads an end entry instead of running
 * past either array.
 */
#include "NoteDivision.h"

namespace NoteDivision
{
namespace
{
constexpr float beatTable[tableSize] = {
    1.0f / 48.0f, 1.0f / 32.0f, 3.0f / 64.0f,
    1.0f / 24.0f, 1.0f / 16.0f, 3.0f / 32.0f,
    1.0f / 12.0f, 1.0f / 8.0f,  3.0f / 16.0f,
    1.0f / 6.0f,  1.0f / 4.0f,  3.0f / 8.0f,
    1.0f / 3.0f,  1.0f / 2.0f,  3.0f / 4.0f,
    2.0f / 3.0f,  1.0f,         3.0f / 2.0f,
    4.0f / 3.0f,  2.0f,         3.0f,
    4.0f, 8.0f, 16.0f, 32.0f
};

constexpr const char* names[numNamed] = {
    "1/128 T", "1/128", "1/128 D", "1/64 T", "1/64", "1/64 D", "1/32 T", "1/32", "1/32 D",
    "1/16 T", "1/16", "1/16 D", "1/8 T", "1/8", "1/8 D", "1/4 T", "1/4", "1/4 D",
    "1/2 T", "1/2", "1/2 D", "1 BAR", "2 BARS"
};
} // namespace

float quarterNotes (int index) noexcept
{
    return beatTable[juce::jlimit (0, tableSize - 1, index)];
}

int indexFromValue (float value) noexcept
{
    // NaN, both infinities and negatives give 0; 3.7 truncates to 3, and anything from 24 up gives
    // 24.
    if (! std::isfinite (value) || value < 0.0f)
        return 0;
    return value >= (float) (tableSize - 1) ? tableSize - 1 : (int) value;
}

int lengthInSamples (int index, float bpm, float sampleRate) noexcept
{
    // The tempo floor of 1 bpm keeps the division finite. Example: index 16 holds 1.0, so at 120
    // bpm and 48000 Hz this gives 0.5 s and 24000 samples.
    const float seconds = (60.0f / std::max (bpm, 1.0f)) * quarterNotes (index);
    const float samples = seconds * sampleRate;
    // Clamped to 1..2000000000 so the int cast never overflows.
    return samples >= 1.0f ? (samples < 2.0e9f ? (int) samples : 2000000000) : 1;
}

juce::String getName (int index)
{
    return names[juce::jlimit (0, numNamed - 1, index)];
}
} // namespace NoteDivision
