/*
 * Presents the host's event list to one block piece. Counting and reading keep only events the
 * piece holds and date them from its start, while events the plug-in adds are dated back into the
 * whole block. reset must be called with a list and a piece before any other call.
 */
#include "EventListPiece.h"

using namespace Steinberg;

void EventListPiece::reset (Vst::IEventList* wholeList, const BlockPiece* blockPiece)
{
    whole = wholeList;
    piece = blockPiece;
    lastIndex = lastWholeIndex = -1;
}

int32 PLUGIN_API EventListPiece::getEventCount()
{
    int32 count = 0;
    Vst::Event e {};
    // Each call rescans the whole list.
    for (int32 i = 0, n = whole->getEventCount(); i < n; ++i)
        if (whole->getEvent (i, e) == kResultOk && piece->holds (e.sampleOffset))
            ++count;
    return count;
}

tresult PLUGIN_API EventListPiece::getEvent (int32 index, Vst::Event& e)
{
    if (index < 0)
        return kInvalidArgument;

    // Reading indices in rising order resumes after the last matched event; any other index
    // restarts from the beginning.
    const bool next = index > lastIndex && lastIndex >= 0;
    int32 found = next ? lastIndex + 1 : 0;
    for (int32 i = next ? lastWholeIndex + 1 : 0, n = whole->getEventCount(); i < n; ++i)
    {
        if (whole->getEvent (i, e) != kResultOk || ! piece->holds (e.sampleOffset))
            continue;
        if (found++ == index)
        {
            lastIndex = index;
            lastWholeIndex = i;
            e.sampleOffset -= piece->start;
            return kResultOk;
        }
    }
    return kResultFalse;
}

tresult PLUGIN_API EventListPiece::addEvent (Vst::Event& e)
{
    auto dated = e;
    // With a piece starting at 256, an offset of 10 becomes 266.
    dated.sampleOffset += piece->start;
    return whole->addEvent (dated);
}
