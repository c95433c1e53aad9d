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

    // True when the bytes hold exactly one complete tree that JUCE reads without meeting
    // anything it treats as corrupt.
    static bool isWellFormed (const void* data, size_t size);
};
