#pragma once

#include <cstddef>

// JUCE's VST3 wrapper ends the component state with a section of its own: an 8-byte zero, the
// section (a ValueTree holding the bypass flag), the section's size as an 8-byte little-endian
// number and the 15 characters "JUCEPrivateData". When it reads a state back it takes that size
// on trust and reads wherever it points, so a damaged project can make it read far outside the
// data, and it believes every count inside the section, so a damaged one can stall it for a
// minute. These checks are what it leaves out.
class PrivateDataTrailer
{
public:
    // The size and the identifier.
    static constexpr size_t trailerBytes = 8 + 15;

    // How much of the state the wrapper may read: all of it when it ends in no trailer or in one
    // that fits and whose section reads as a tree, otherwise the state without the trailers that
    // do not, so that the wrapper hands the whole rest to the plug-in and leaves its own section
    // alone.
    static size_t trustedSize (const void* data, size_t size);

private:
    static bool endsWithIdentifier (const unsigned char* data, size_t size);
    static bool fits (const unsigned char* data, size_t size);
};
