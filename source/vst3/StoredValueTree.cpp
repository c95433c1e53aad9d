#include "StoredValueTree.h"

#include <cstdint>
#include <cstring>

namespace
{
// The markers of juce::var's stream format.
enum Marker : uint8_t { intMarker = 1, trueMarker, falseMarker, doubleMarker, stringMarker, int64Marker, arrayMarker, binaryMarker };

class Walk
{
public:
    Walk (const uint8_t* start, size_t size) : next (start), end (start + size) {}

    // What the root tree must hold besides being well-formed; null for nothing.
    const char* rootType = nullptr;
    const char* rootBool = nullptr;
    bool rootBoolFound = false;

    bool tree (int depth)
    {
        const auto* type = next;
        size_t typeLength = 0;
        if (depth > StoredValueTree::maxDepth || ! string (typeLength) || typeLength == 0)
            return false;
        if (depth == 0 && rootType != nullptr && ! equals (type, typeLength, rootType))
            return false;

        int64_t properties = 0;
        if (! count (properties) || properties > StoredValueTree::maxProperties)
            return false;
        for (int64_t i = 0; i < properties; ++i)
        {
            // JUCE skips a nameless property's value without reading it: the rest is misread.
            const auto* name = next;
            size_t nameLength = 0;
            if (! string (nameLength) || nameLength == 0)
                return false;
            if (depth == 0 && rootBool != nullptr && equals (name, nameLength, rootBool))
                rootBoolFound = isBool();
            if (! value (depth))
                return false;
        }

        int64_t children = 0;
        if (! count (children) || children > StoredValueTree::maxChildren)
            return false;
        for (int64_t i = 0; i < children; ++i)
            if (! tree (depth + 1))
                return false;
        return true;
    }

    bool finished() const { return next == end; }

private:
    size_t left() const { return (size_t) (end - next); }

    static bool equals (const uint8_t* text, size_t length, const char* wanted)
    {
        return std::strlen (wanted) == length && std::memcmp (text, wanted, length) == 0;
    }

    // Whether the value about to be read is a bool as JUCE writes one: a size of one byte, then
    // the marker.
    bool isBool() const
    {
        return left() >= 3 && next[0] == 1 && next[1] == 1 && (next[2] == trueMarker || next[2] == falseMarker);
    }

    bool skip (size_t bytes)
    {
        if (bytes > left())
            return false;
        next += bytes;
        return true;
    }

    // A NUL-terminated string; its length without the NUL.
    bool string (size_t& length)
    {
        for (const auto* c = next; c != end; ++c)
            if (*c == 0)
            {
                length = (size_t) (c - next);
                next = c + 1;
                return true;
            }
        return false;
    }

    // OutputStream::writeCompressedInt: a byte with the sign and the number of bytes that follow
    // (at most four, little-endian).
    bool compressedInt (int64_t& number)
    {
        if (left() < 1)
            return false;
        const auto head = *next++;
        const auto bytes = (size_t) (head & 0x7f);
        if (bytes > 4 || bytes > left())
            return false;
        uint32_t magnitude = 0;
        for (size_t i = bytes; i-- > 0;)
            magnitude = (magnitude << 8) | next[i];
        next += bytes;
        // JUCE takes the magnitude as a signed int and negates it; one past INT32_MAX is never
        // written and would overflow there.
        if (magnitude > (uint32_t) INT32_MAX)
            return false;
        number = (head & 0x80) != 0 ? -(int64_t) magnitude : (int64_t) magnitude;
        return true;
    }

    // A count of items that each take at least one byte, so never more than the bytes left.
    bool count (int64_t& number)
    {
        return compressedInt (number) && number >= 0 && (uint64_t) number <= left();
    }

    bool value (int depth)
    {
        int64_t bytes = 0;
        if (! compressedInt (bytes) || bytes < 0)
            return false;
        if (bytes == 0)
            return true; // void
        if (left() < 1)
            return false;
        const auto marker = *next++;
        const auto rest = (uint64_t) bytes - 1;
        switch (marker)
        {
            case intMarker:    return skip (4);
            case int64Marker:
            case doubleMarker: return skip (8);
            case trueMarker:
            case falseMarker:  return true;
            case arrayMarker:
            {
                int64_t items = 0;
                if (depth >= StoredValueTree::maxDepth || ! count (items))
                    return false;
                for (int64_t i = 0; i < items; ++i)
                    if (! value (depth + 1))
                        return false;
                return true;
            }
            case stringMarker:
            case binaryMarker:
            default:           return rest <= left() && skip ((size_t) rest);
        }
    }

    const uint8_t* next;
    const uint8_t* const end;
};
} // namespace

bool StoredValueTree::isWellFormed (const void* data, size_t size)
{
    Walk walk (static_cast<const uint8_t*> (data), size);
    return walk.tree (0) && walk.finished();
}

bool StoredValueTree::holdsBool (const void* data, size_t size, const char* rootType, const char* property)
{
    Walk walk (static_cast<const uint8_t*> (data), size);
    walk.rootType = rootType;
    walk.rootBool = property;
    return walk.tree (0) && walk.finished() && walk.rootBoolFound;
}
