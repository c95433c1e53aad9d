#pragma once

#include "BlockPiece.h"
#include "BorrowedInterface.h"

// The points of one parameter's queue that fall into a piece, dated from the piece's start. A
// point whose value is not a finite number is left out: the wrapper would hand it to the
// parameter's listeners and to the edit controller, which store and show it.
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
    bool takes (Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value) const;

    Steinberg::Vst::IParamValueQueue* whole = nullptr;
    const BlockPiece* piece = nullptr;
};
