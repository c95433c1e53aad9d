/*
 * Presents the host's parameter changes for one piece of the block, handing out queue wrappers
 * from a fixed array. Each array slot is re-pointed at the host's queue whenever it is requested,
 * so nothing is allocated while processing.
 */
#include "ParameterChangesPiece.h"

#include <algorithm>
#include <cmath>

using namespace Steinberg;

void ParameterChangesPiece::reset (Vst::IParameterChanges* wholeChanges, const BlockPiece* blockPiece)
{
    whole = wholeChanges;
    piece = blockPiece;
}

bool ParameterChangesPiece::allFinite (Vst::IParameterChanges& changes)
{
    int32 offset = 0;
    Vst::ParamValue value = 0.0;
    // Stops at the first non-finite value; a null queue or a point that cannot be read is passed
    // over.
    for (int32 q = 0, queues = changes.getParameterCount(); q < queues; ++q)
        if (auto* queue = changes.getParameterData (q))
            for (int32 i = 0, n = queue->getPointCount(); i < n; ++i)
                if (queue->getPoint (i, offset, value) == kResultOk && ! std::isfinite (value))
                    return false;
    return true;
}

int32 PLUGIN_API ParameterChangesPiece::getParameterCount()
{
    // With 1500 host queues this reports 1024, and indices from 1024 upward are never handed out.
    return std::min (whole->getParameterCount(), maxQueues);
}

Vst::IParamValueQueue* PLUGIN_API ParameterChangesPiece::getParameterData (int32 index)
{
    if (index < 0 || index >= maxQueues)
        return nullptr;
    auto* queue = whole->getParameterData (index);
    if (queue == nullptr)
        return nullptr;
    // The same slot serves the same index on each call, so a pointer returned earlier follows the
    // latest reset.
    queues[(size_t) index].reset (queue, piece);
    return &queues[(size_t) index];
}

Vst::IParamValueQueue* PLUGIN_API ParameterChangesPiece::addParameterData (const Vst::ParamID&, int32& index)
{
    index = -1;
    return nullptr;
}
