#pragma once

#include <array>
#include "ParamQueuePiece.h"

// The host's parameter changes as one piece of the block sees them. Its queues are kept here,
// ready before processing starts: a piece is made on the audio thread.
class ParameterChangesPiece final : public BorrowedInterface<Steinberg::Vst::IParameterChanges>
{
public:
    // One queue per parameter that changed; far more than the plug-in has parameters.
    static constexpr Steinberg::int32 maxQueues = 1024;

    void reset (Steinberg::Vst::IParameterChanges* whole, const BlockPiece* piece);

    // Whether every point of every queue holds a finite value: a look at each point, nothing more.
    static bool allFinite (Steinberg::Vst::IParameterChanges& changes);

    Steinberg::int32 PLUGIN_API getParameterCount() override;
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData (Steinberg::int32 index) override;
    // Input changes are read only.
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData (const Steinberg::Vst::ParamID&, Steinberg::int32& index) override;

private:
    Steinberg::Vst::IParameterChanges* whole = nullptr;
    const BlockPiece* piece = nullptr;
    std::array<ParamQueuePiece, (size_t) maxQueues> queues;
};
