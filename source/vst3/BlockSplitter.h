#pragma once

#include <array>
#include "EventListPiece.h"
#include "ParameterChangesPiece.h"

// Hands a host block that is longer than the component was prepared for to the component in
// pieces it was prepared for: audio buffers advanced, parameter changes (finite values only) and
// events dated from each piece's start, the transport moved on. Everything it needs is here before processing
// starts, so that splitting allocates nothing on the audio thread.
class BlockSplitter
{
public:
    // Per direction; a block with more is not processed (its output is silenced).
    static constexpr Steinberg::int32 maxBuses = 16;
    static constexpr Steinberg::int32 maxChannels = 64;

    Steinberg::tresult process (Steinberg::Vst::IAudioProcessor& processor, Steinberg::Vst::ProcessData& data, Steinberg::int32 pieceSize);

private:
    struct Buses
    {
        std::array<Steinberg::Vst::AudioBusBuffers, (size_t) maxBuses> buses;
        std::array<void*, (size_t) maxChannels> channels;
    };

    static bool fits (const Steinberg::Vst::AudioBusBuffers* buses, Steinberg::int32 count);
    static void point (Buses& piece, const Steinberg::Vst::AudioBusBuffers* whole, Steinberg::int32 count, size_t byteOffset);
    static void silence (Steinberg::Vst::ProcessData& data);
    static void advance (Steinberg::Vst::ProcessContext& context, Steinberg::int32 samples);

    BlockPiece piece;
    ParameterChangesPiece parameterChanges;
    EventListPiece inputEvents, outputEvents;
    Steinberg::Vst::ProcessContext context {};
    Buses inputs, outputs;
    std::array<Steinberg::uint64, (size_t) maxBuses> outputSilence {};
};
