/*
 * Presents one parameter queue of the host restricted to one piece of the block, skipping points
 * outside the piece or with non-finite values, and reports offsets relative to the piece's start.
 * Nothing is copied: every call scans the host's queue again.
 */
#include "ParamQueuePiece.h"

#include <cmath>

using namespace Steinberg;

// Only stores the pointers, without taking ownership; it must be called before any other method.
void ParamQueuePiece::reset (Vst::IParamValueQueue* wholeQueue, const BlockPiece* blockPiece)
{
    whole = wholeQueue;
    piece = blockPiece;
}

Vst::ParamID PLUGIN_API ParamQueuePiece::getParameterId()
{
    return whole->getParameterId();
}

int32 PLUGIN_API ParamQueuePiece::getPointCount()
{
    int32 count = 0;
    int32 offset = 0;
    Vst::ParamValue value = 0.0;
    // For example, with points at offsets 10, 70 and 100, a piece holding only 70 and 100 gives a
    // count of 2.
    for (int32 i = 0, n = whole->getPointCount(); i < n; ++i)
        if (whole->getPoint (i, offset, value) == kResultOk && takes (offset, value))
            ++count;
    return count;
}

tresult PLUGIN_API ParamQueuePiece::getPoint (int32 index, int32& sampleOffset, Vst::ParamValue& value)
{
    int32 found = 0;
    for (int32 i = 0, n = whole->getPointCount(); i < n; ++i)
    {
        if (whole->getPoint (i, sampleOffset, value) != kResultOk || ! takes (sampleOffset, value))
            continue;
        // Counts only the points that are taken, so with the example above, index 0 gives 70 minus
        // the piece's start.
        if (found++ == index)
        {
            sampleOffset -= piece->start;
            return kResultOk;
        }
    }
    return kResultFalse;
}

bool ParamQueuePiece::takes (int32 sampleOffset, Vst::ParamValue value) const
{
    return piece->holds (sampleOffset) && std::isfinite (value);
}

tresult PLUGIN_API ParamQueuePiece::addPoint (int32, Vst::ParamValue, int32& index)
{
    index = -1;
    return kResultFalse;
}
