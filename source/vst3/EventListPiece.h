#pragma once

#include "BlockPiece.h"
#include "BorrowedInterface.h"

// An event list as one piece of the block sees it: the events that fall into the piece, dated
// from its start, and events added by the plug-in dated back into the whole block.
class EventListPiece final : public BorrowedInterface<Steinberg::Vst::IEventList>
{
public:
    void reset (Steinberg::Vst::IEventList* whole, const BlockPiece* piece);

    Steinberg::int32 PLUGIN_API getEventCount() override;
    Steinberg::tresult PLUGIN_API getEvent (Steinberg::int32 index, Steinberg::Vst::Event& e) override;
    Steinberg::tresult PLUGIN_API addEvent (Steinberg::Vst::Event& e) override;

private:
    Steinberg::Vst::IEventList* whole = nullptr;
    const BlockPiece* piece = nullptr;
    // Events are read in order: the last one found is where the search for the next one starts.
    Steinberg::int32 lastIndex = -1;
    Steinberg::int32 lastWholeIndex = -1;
};
