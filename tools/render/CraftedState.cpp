/*
 * Builds altered copies of a saved component state by byte arithmetic on its layout. Our block
 * states its text length as a little-endian 32-bit field at offset 4, and the trailer ends in an
 * 8-byte section size followed by the 15-byte marker. withSection reads that size back from the
 * end to cut out the old section. stackedTrailers keeps only our block. sectionOfManyNames makes
 * sections for withSection. No length is checked, so the input must be a complete saved state.
 */
#include "CraftedState.h"

namespace
{
// The 8-byte size field plus the 15-byte marker.
constexpr size_t trailerBytes = 8 + 15;

// Our block: the container's header, its text and the zero byte.
size_t ownBlockOf (const juce::MemoryBlock& state)
{
    // The 8 header bytes plus the terminating zero, so a text of 100 bytes gives 109.
    return (size_t) juce::ByteOrder::littleEndianInt (static_cast<const char*> (state.getData()) + 4) + 9;
}
} // namespace

namespace CraftedState
{
juce::MemoryBlock withSection (const juce::MemoryBlock& state, const juce::MemoryBlock& section)
{
    // available is the offset of the size field. Stepping back sectionBytes from there lands on
    // the old section's start.
    const auto available = state.getSize() - trailerBytes;
    const auto sectionBytes = (size_t) juce::ByteOrder::littleEndianInt64 (static_cast<const char*> (state.getData()) + available);
    juce::MemoryOutputStream out;
    out.write (state.getData(), available - sectionBytes);
    out << section;
    out.writeInt64 ((juce::int64) section.getSize());
    out.write ("JUCEPrivateData", 15);
    return out.getMemoryBlock();
}

juce::MemoryBlock sectionOfManyNames (int properties)
{
    juce::MemoryOutputStream out;
    out.writeString ("JUCEPrivateData");
    out.writeCompressedInt (properties);
    for (int i = 0; i < properties; ++i)
    {
        // Seven digits keep every name unique and the same length: i = 42 gives "p0000042".
        out.writeString ("p" + juce::String (i).paddedLeft ('0', 7));
        out.writeCompressedInt (0);
    }
    out.writeCompressedInt (0);
    return out.getMemoryBlock();
}

juce::MemoryBlock stackedTrailers (const juce::MemoryBlock& state, size_t filler, int trailers)
{
    juce::MemoryOutputStream out;
    out.write (state.getData(), ownBlockOf (state));
    out.writeInt64 (0);
    const auto sectionStart = out.getDataSize();
    out.writeRepeatedByte ('A', filler);
    for (int i = 0; i < trailers; ++i)
    {
        // Each size is measured from just after the zero. With a filler of 10, the sizes run 10,
        // 33, 56, …, and each one leads back from its own field to the same start.
        out.writeInt64 ((juce::int64) (out.getDataSize() - sectionStart));
        out.write ("JUCEPrivateData", 15);
    }
    return out.getMemoryBlock();
}
} // namespace CraftedState
