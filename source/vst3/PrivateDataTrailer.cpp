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

bool PrivateDataTrailer::isWhole (const void* rest, size_t size)
{
    const auto* bytes = static_cast<const unsigned char*> (rest);
    return endsWithIdentifier (bytes, size) && sectionMarker (bytes, size) == 0;
}

size_t PrivateDataTrailer::trustedSize (const void* data, size_t size)
{
    const auto* bytes = static_cast<const unsigned char*> (data);
    if (! endsWithIdentifier (bytes, size) || sectionMarker (bytes, size) < size)
        return size;
    // Each trailer below a damaged one is cut unread: checking each would cost the whole data
    // again, and a crafted state stacks tens of thousands of them.
    do
        size -= trailerBytes;
    while (endsWithIdentifier (bytes, size));
    return size;
}

bool PrivateDataTrailer::endsWithIdentifier (const unsigned char* data, size_t size)
{
    return size >= trailerBytes && std::memcmp (data + size - identifierBytes, identifier, identifierBytes) == 0;
}

size_t PrivateDataTrailer::sectionMarker (const unsigned char* data, size_t size)
{
    static_assert (trailerBytes == sizeBytes + identifierBytes);
    const auto available = size - trailerBytes;
    const auto sectionBytes = readLittleEndian64 (data + available);
    if (available < markerBytes || sectionBytes > available - markerBytes || sectionBytes > maxSectionBytes)
        return size;

    // The zero the wrapper writes before its section: a size that points anywhere else does not
    // describe this data, even when it stays inside it.
    const auto marker = (size_t) (available - sectionBytes - markerBytes);
    if (readLittleEndian64 (data + marker) != 0)
        return size;

    // The wrapper reads a non-empty section as a ValueTree, believing every count inside it, and
    // takes the bypass from its "Bypass" property: a section without one loses the saved bypass.
    const bool readable = sectionBytes == 0
                       || StoredValueTree::holdsBool (data + marker + markerBytes, (size_t) sectionBytes, identifier, "Bypass");
    return readable ? marker : size;
}
