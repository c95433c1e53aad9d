#pragma once

#include <cstddef>
#include <juce_core/juce_core.h>

// The memory mappings that big pictures' pixels live in (see MappedImageType), and the ones freed
// while a window is being resized, kept for the next pictures. A drag makes every picture shown
// anew at each step, a little bigger or smaller: mapping each afresh has the system find, zero and
// account for every page, and handing it back flushes it from every core the process runs on, a
// good part of each step's time. Kept, a freed mapping serves the next picture that fits in it.
// Once the size has settled, the ones kept are handed back. Any thread but the audio thread.
class KeptMappings
{
public:
    struct Mapping
    {
        juce::uint8* pixels = nullptr;
        size_t capacity = 0;
        // Mapped just now, so all zeros.
        bool zeroed = false;
    };

    // A mapping of at least that many bytes, every page in place and writable: a kept one when
    // one fits (the smallest that does), else a fresh one. No pixels when the system has none.
    static Mapping take (size_t bytes);
    // Kept while a window is being resized and there is room, else handed back.
    static void give (Mapping);

    // While one of these lives, freed mappings are kept, up to capBytes in all (three of the
    // largest window pictures), and fresh ones are mapped a whole step of roundingBytes long,
    // so the next, slightly bigger picture of a growing drag still fits. When the last goes,
    // those kept are handed back.
    class WhileResizing
    {
    public:
        WhileResizing();
        ~WhileResizing();

    private:
        JUCE_DECLARE_NON_COPYABLE (WhileResizing)
    };

    static constexpr size_t capBytes = 24 * 1024 * 1024;
    static constexpr size_t roundingBytes = 1024 * 1024;

    // How many bytes are kept now (for tests).
    static size_t getKeptBytes();
};
