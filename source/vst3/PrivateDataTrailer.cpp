#include "PrivateDataTrailer.h"

#include <cstdint>
#include <cstring>
#include "StoredValueTree.h"

namespace
{
constexpr char identifier[] = "JUCEPrivateData";
constexpr size_t identifierBytes = sizeof (identifier) - 1;
constexpr size_t sizeBytes = 8;
constexpr size_t markerBytes = 8;

uint64_t readLittleEndian64 (const unsigned char* bytes)
{
    uint64_t value = 0;
    for (size_t i = sizeBytes; i-- > 0;)
        value = (value << 8) | bytes[i];
    return value;
}
} // namespace

size_t PrivateDataTrailer::trustedSize (const void* data, size_t size)
{
    const auto* bytes = static_cast<const unsigned char*> (data);
    // A damaged trailer is cut off; whatever then ends the data is checked the same way, since
    // the wrapper would look at it next.
    while (endsWithIdentifier (bytes, size) && ! fits (bytes, size))
        size -= trailerBytes;
    return size;
}

bool PrivateDataTrailer::endsWithIdentifier (const unsigned char* data, size_t size)
{
    return size >= trailerBytes && std::memcmp (data + size - identifierBytes, identifier, identifierBytes) == 0;
}

bool PrivateDataTrailer::fits (const unsigned char* data, size_t size)
{
    static_assert (trailerBytes == sizeBytes + identifierBytes);
    const auto available = size - trailerBytes;
    const auto sectionBytes = readLittleEndian64 (data + available);
    if (available < markerBytes || sectionBytes > available - markerBytes)
        return false;

    // The zero the wrapper writes before its section: a size that points anywhere else does not
    // describe this data, even when it stays inside it.
    const auto* marker = data + available - sectionBytes - markerBytes;
    if (readLittleEndian64 (marker) != 0)
        return false;

    // The wrapper reads a non-empty section as a ValueTree, believing every count inside it.
    return sectionBytes == 0 || StoredValueTree::isWellFormed (marker + markerBytes, (size_t) sectionBytes);
}
