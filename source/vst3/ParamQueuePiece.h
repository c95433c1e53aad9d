#pragma once

#include "BlockPiece.h"
#include "BorrowedInterface.h"

// The points of one parameter's queue that fall into a piece, dated from the piece's start.
class ParamQueuePiece final : public BorrowedInterface<Steinberg::Vst::IParamValueQueue>
{
public:
    void reset (Steinberg::Vst::IParamValueQueue* whole, const BlockPiece* piece);

    Steinberg::Vst::ParamID PLUGIN_API getParameterId() override;
    Steinberg::int32 PLUGIN_API getPointCount() override;
    Steinberg::tresult PLUGIN_API getPoint (Steinberg::int32 index, Steinberg::int32& sampleOffset, Steinberg::Vst::ParamValue& value) override;
    // Input queues are read only.
    Steinberg::tresult PLUGIN_API addPoint (Steinberg::int32, Steinberg::Vst::ParamValue, Steinberg::int32& index) override;

private:
    Steinberg::Vst::IParamValueQueue* whole = nullptr;
    const BlockPiece* piece = nullptr;
};
