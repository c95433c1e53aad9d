/*
 * Runs a host block through the wrapped processor in pieces of at most pieceSize samples. One copy
 * of ProcessData is reused for every piece. Its buffers, parameter changes, events and transport
 * point at members that are re-aimed at each piece. The parameter and event views read the shared
 * BlockPiece, so piece must be set before each process call. Silence flags are ANDed across
 * pieces. Bus and channel counts are first checked against the fixed arrays; a block that exceeds
 * them gets silenced output and kResultFalse.
 */
#include "BlockSplitter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

using namespace Steinberg;

tresult BlockSplitter::process (Vst::IAudioProcessor& processor, Vst::ProcessData& data, int32 pieceSize)
{
    // With zero samples the loop never runs; the result is ok and every output channel is reported
    // silent.
    if (data.numSamples < 0 || pieceSize <= 0)
        return kInvalidArgument;
    if (! fits (data.inputs, data.numInputs) || ! fits (data.outputs, data.numOutputs))
    {
        silence (data);
        return kResultFalse;
    }

    // The sample width sets the byte offset of each piece's channel pointers.
    const size_t sampleBytes = data.symbolicSampleSize == Vst::kSample64 ? sizeof (Vst::Sample64) : sizeof (Vst::Sample32);
    // The flags start all set, so the AND below keeps only the channels silent in every piece.
    outputSilence.fill (~uint64 {});

    auto pieceData = data;
    pieceData.inputs = data.inputs != nullptr ? inputs.buses.data() : nullptr;
    pieceData.outputs = data.outputs != nullptr ? outputs.buses.data() : nullptr;
    pieceData.inputParameterChanges = data.inputParameterChanges != nullptr ? &parameterChanges : nullptr;
    pieceData.inputEvents = data.inputEvents != nullptr ? &inputEvents : nullptr;
    pieceData.outputEvents = data.outputEvents != nullptr ? &outputEvents : nullptr;
    pieceData.processContext = data.processContext != nullptr ? &context : nullptr;
    // The parameter view is reset once per block; it follows each piece through the shared piece
    // pointer.
    if (data.inputParameterChanges != nullptr)
        parameterChanges.reset (data.inputParameterChanges, &piece);

    tresult result = kResultOk;
    // Processing stops at the first result that is not ok, leaving the rest of the block
    // unprocessed.
    for (int32 start = 0; start < data.numSamples && result == kResultOk; start = piece.end)
    {
        // For 1000 samples in pieces of 256, the pieces are [0,256), [256,512), [512,768) and
        // [768,1000). Only the first is marked first and only the last is marked last.
        const auto length = std::min (pieceSize, data.numSamples - start);
        piece = { start, start + length, start == 0, start + length == data.numSamples };
        pieceData.numSamples = length;
        // For example, start 256 with 32-bit samples moves each channel pointer on by 1024 bytes.
        point (inputs, data.inputs, data.numInputs, (size_t) start * sampleBytes);
        point (outputs, data.outputs, data.numOutputs, (size_t) start * sampleBytes);
        if (data.inputEvents != nullptr)
            inputEvents.reset (data.inputEvents, &piece);
        if (data.outputEvents != nullptr)
            outputEvents.reset (data.outputEvents, &piece);
        if (data.processContext != nullptr)
        {
            // The context is copied afresh from the host for each piece and moved on by start, so
            // moves never pile up.
            context = *data.processContext;
            advance (context, start);
        }
        // The wrapper reports every parameter that changed since its last report: once, at the end.
        pieceData.outputParameterChanges = piece.last ? data.outputParameterChanges : nullptr;

        result = processor.process (pieceData);

        for (int32 b = 0; b < data.numOutputs; ++b)
            outputSilence[(size_t) b] &= outputs.buses[(size_t) b].silenceFlags;
    }

    // A channel is silent when it was silent in every piece.
    for (int32 b = 0; b < data.numOutputs && result == kResultOk; ++b)
        data.outputs[b].silenceFlags = outputSilence[(size_t) b];
    return result;
}

bool BlockSplitter::fits (const Vst::AudioBusBuffers* buses, int32 count)
{
    if (count < 0 || count > maxBuses || (count > 0 && buses == nullptr))
        return false;
    int32 channels = 0;
    for (int32 b = 0; b < count; ++b)
    {
        if (buses[b].numChannels < 0)
            return false;
        // Each bus counts for at most 65 channels, so the sum cannot overflow int32, and any bus
        // over 64 channels already fails the check below.
        channels += std::min (buses[b].numChannels, maxChannels + 1);
    }
    // The limit is on the total across all buses of one direction, because they share one pointer
    // array.
    return channels <= maxChannels;
}

void BlockSplitter::point (Buses& piece, const Vst::AudioBusBuffers* whole, int32 count, size_t byteOffset)
{
    size_t next = 0;
    for (int32 b = 0; b < count; ++b)
    {
        auto& bus = piece.buses[(size_t) b];
        // The whole bus struct is copied first, so a bus with no channel pointers passes through
        // unchanged.
        bus = whole[b];
        if (whole[b].channelBuffers32 == nullptr)
            continue;
        // The 32- and 64-bit channel pointers share their storage: one array of pointers serves both.
        auto** channels = piece.channels.data() + next;
        for (int32 ch = 0; ch < bus.numChannels; ++ch)
        {
            // Offsetting through char* moves the pointer by bytes, which works for both sample
            // widths.
            auto* samples = static_cast<char*> (static_cast<void*> (whole[b].channelBuffers32[ch]));
            channels[ch] = samples != nullptr ? samples + byteOffset : nullptr;
        }
        bus.channelBuffers32 = reinterpret_cast<Vst::Sample32**> (channels);
        next += (size_t) bus.numChannels;
    }
}

void BlockSplitter::silence (Vst::ProcessData& data)
{
    if (data.outputs == nullptr || data.numSamples <= 0)
        return;
    // The whole block is zeroed, not one piece.
    const size_t sampleBytes = data.symbolicSampleSize == Vst::kSample64 ? sizeof (Vst::Sample64) : sizeof (Vst::Sample32);
    for (int32 b = 0; b < data.numOutputs; ++b)
    {
        auto& bus = data.outputs[b];
        for (int32 ch = 0; bus.channelBuffers32 != nullptr && ch < bus.numChannels; ++ch)
            if (bus.channelBuffers32[ch] != nullptr)
                std::memset (bus.channelBuffers32[ch], 0, (size_t) data.numSamples * sampleBytes);
        bus.silenceFlags = ~uint64 {};
    }
}

namespace
{
// A clock moved on by a count of its ticks (never negative); one that would leave the range it
// counts in stays where it is, as does a time that would no longer be a number.
int64 movedOn (int64 time, int64 ticks)
{
    // ticks is never negative here, so only overflow past the int64 maximum needs checking.
    return time <= std::numeric_limits<int64>::max() - ticks ? time + ticks : time;
}

double movedOn (double time, double moved)
{
    // This takes the new time when it is finite and keeps the old one otherwise.
    return std::isfinite (moved) ? moved : time;
}
} // namespace

void BlockSplitter::advance (Vst::ProcessContext& c, int32 samples)
{
    using Context = Vst::ProcessContext;
    const auto valid = [&c] (uint32 flags) { return (c.state & flags) == flags; };

    c.projectTimeSamples = movedOn (c.projectTimeSamples, int64 { samples });
    if (valid (Context::kContTimeValid))
        c.continousTimeSamples = movedOn (c.continousTimeSamples, int64 { samples });
    // This comparison also rejects a NaN sample rate.
    if (! (c.sampleRate > 0.0))
        return;

    const double seconds = samples / c.sampleRate;
    // Below 2^63 (exact as a double) the nanoseconds fit an int64; a sample rate near zero
    // makes them infinite.
    const double nanoseconds = seconds * 1.0e9;
    // The cast truncates: a fraction of a nanosecond is dropped.
    if (valid (Context::kSystemTimeValid) && nanoseconds < 9223372036854775808.0)
        c.systemTime = movedOn (c.systemTime, (int64) nanoseconds);
    if (valid (Context::kProjectTimeMusicValid | Context::kTempoValid))
    {
        // The time moves on in quarter notes: 512 samples at 48000 Hz and 120 bpm add about
        // 0.0213.
        c.projectTimeMusic = movedOn (c.projectTimeMusic, c.projectTimeMusic + seconds * c.tempo / 60.0);
        if (valid (Context::kBarPositionValid | Context::kTimeSigValid) && c.timeSigNumerator > 0 && c.timeSigDenominator > 0)
        {
            // The bar length is in quarter notes: 4/4 gives 4, while 3/4 and 6/8 both give 3.
            const double bar = c.timeSigNumerator * 4.0 / c.timeSigDenominator;
            // The bar start moves on by the whole bars passed. With bar 4, bar start 8 and time
            // 17.5, floor(9.5/4) = 2 bars, so the bar start becomes 16; max keeps it from moving
            // back.
            c.barPositionMusic = movedOn (c.barPositionMusic, c.barPositionMusic + std::max (0.0, std::floor ((c.projectTimeMusic - c.barPositionMusic) / bar)) * bar);
        }
    }
}
