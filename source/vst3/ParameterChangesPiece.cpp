#include "ParameterChangesPiece.h"

#include <algorithm>

using namespace Steinberg;

void ParameterChangesPiece::reset (Vst::IParameterChanges* wholeChanges, const BlockPiece* blockPiece)
{
    whole = wholeChanges;
    piece = blockPiece;
}

int32 PLUGIN_API ParameterChangesPiece::getParameterCount()
{
    return std::min (whole->getParameterCount(), maxQueues);
}

Vst::IParamValueQueue* PLUGIN_API ParameterChangesPiece::getParameterData (int32 index)
{
    if (index < 0 || index >= maxQueues)
        return nullptr;
    auto* queue = whole->getParameterData (index);
    if (queue == nullptr)
        return nullptr;
    queues[(size_t) index].reset (queue, piece);
    return &queues[(size_t) index];
}

Vst::IParamValueQueue* PLUGIN_API ParameterChangesPiece::addParameterData (const Vst::ParamID&, int32& index)
{
    index = -1;
    return nullptr;
}
