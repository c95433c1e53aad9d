#pragma once

#include <juce_core/juce_core.h>
#include <optional>

// The line metrics of OpenType font data. FreeType sizes a font by its hhea ascender and
// descender, while Windows (GDI) sizes it by the OS/2 table's Windows ascent and descent; a font
// whose two pairs differ draws at different sizes on the two systems for the same height.
class FontLineMetrics
{
public:
    struct Metrics
    {
        int unitsPerEm;
        int ascender;   // hhea, above the baseline
        int descender;  // hhea, negative below the baseline
        int winAscent;  // OS/2
        int winDescent; // OS/2, positive below the baseline
    };

    // Nothing when the data is not a well-formed font with usable head, hhea and OS/2 tables.
    static std::optional<Metrics> read (const void* data, size_t size);

    // A copy of the font whose Windows ascent and descent equal its hhea ascender and descender
    // (checksums updated), so every system gives it the same height, ascent and em size.
    // Data that read() refuses comes back unchanged.
    static juce::MemoryBlock withUniformLineMetrics (const void* data, size_t size);
};
