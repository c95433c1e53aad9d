#pragma once

#include "Vst3Sdk.h"

// One stretch [start, end) of a host block that is processed on its own. Whatever the host dated
// before the block belongs to the first piece, whatever after it to the last.
struct BlockPiece
{
    Steinberg::int32 start = 0;
    Steinberg::int32 end = 0;
    bool first = true;
    bool last = true;

    bool holds (Steinberg::int32 sampleOffset) const
    {
        return (first || sampleOffset >= start) && (last || sampleOffset < end);
    }
};
