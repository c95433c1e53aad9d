#pragma once

#include <cstddef>

// Checks bytes that JUCE's wrapper will read as a ValueTree in its binary form (as
// ValueTree::writeToStream writes it) before the wrapper sees them. JUCE's reader believes
// every count it meets: one damaged byte in a property or child count has it loop some two
// billion times or reserve gigabytes, and a damaged string or binary length has it allocate as
// much. The walk here reads the same format with every count held to the bytes that are left
// and the nesting held to a few levels, so it takes time linear in the size.
class StoredValueTree
{
public:
    // The wrapper's section is one tree two levels deep at most; this leaves room for any
    // version of it without letting recursion follow a crafted depth.
    static constexpr int maxDepth = 16;
    // JUCE's reader looks each property name up among those before it, so a tree of many
    // properties costs time in their square; the wrapper's tree has one.
    static constexpr int maxProperties = 64;
    static constexpr int maxChildren = 64;

    // True when the bytes hold exactly one complete tree that JUCE reads without meeting
    // anything it treats as corrupt, within the bounds above.
    static bool isWellFormed (const void* data, size_t size);

    // As isWellFormed, and the root tree is of the given type and has a property of the given
    // name holding a bool, as JUCE writes one.
    static bool holdsBool (const void* data, size_t size, const char* rootType, const char* property);
};
