#pragma once

#include <cstddef>

// JUCE's VST3 wrapper ends the component state with a trailer of its own: an 8-byte zero, its
// section (a ValueTree holding the bypass flag), the section's size as an 8-byte little-endian
// number and the 15 characters "JUCEPrivateData". When it reads a state back it takes that size
// on trust and reads wherever it points, so a damaged project can make it read far outside the
// data, and it believes every count inside the section, so a damaged one can stall it for a
// minute. When it finds no identifier at the end it hands everything to the plug-in and leaves
// the bypass as it was, so a damaged trailer silently loses the saved bypass. These checks are
// what it leaves out; each takes time linear in the size.
class PrivateDataTrailer
{
public:
    // The size and the identifier.
    static constexpr size_t trailerBytes = 8 + 15;
    // The wrapper's section is some 30 bytes; anything near this size is not one it wrote.
    static constexpr size_t maxSectionBytes = 64u << 10;

    // Whether what follows the plug-in's own block is exactly one trailer as the wrapper writes
    // it: the zero, a section that reads as the wrapper's tree with its bypass flag (or none at
    // all), the section's size and the identifier.
    static bool isWhole (const void* rest, size_t size);

    // For a state whose own block cannot be told apart: how much of it the wrapper may read. All
    // of it when it ends in no trailer or in one that fits and whose section reads as the
    // wrapper's tree; otherwise the state without that trailer and without any trailer below it,
    // which the wrapper would read next and which is not checked, so that the wrapper hands the
    // rest to the plug-in and leaves its own section alone.
    static size_t trustedSize (const void* data, size_t size);

private:
    static bool endsWithIdentifier (const unsigned char* data, size_t size);
    // Where the zero before the section lies when the trailer ending the data fits and its
    // section reads as the wrapper's tree; size when it does not.
    static size_t sectionMarker (const unsigned char* data, size_t size);
};
