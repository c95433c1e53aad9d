/*
 * Decodes the seven embedded WAV blobs into float buffers once, inside a function-local static,
 * and afterwards hands out only read-only references by clamped index. The constructor registers a
 * WAV reader with a local format manager and loads each blob from the shapeData table in order.
 * load falls back to a single silent sample when a blob cannot be read.
 */
#include "SidechainShapes.h"
#include "TrellionBinaryData.h"

namespace
{
// The pointer and byte size of one blob; its place in the table is the shape index callers use.
struct ShapeData { const char* data; int size; };
const std::array<ShapeData, SidechainShapes::numShapes> shapeData { {
    { TrellionBinaryData::sidechainShape0_wav, TrellionBinaryData::sidechainShape0_wavSize },
    { TrellionBinaryData::sidechainShape1_wav, TrellionBinaryData::sidechainShape1_wavSize },
    { TrellionBinaryData::sidechainShape2_wav, TrellionBinaryData::sidechainShape2_wavSize },
    { TrellionBinaryData::sidechainShape3_wav, TrellionBinaryData::sidechainShape3_wavSize },
    { TrellionBinaryData::sidechainShape4_wav, TrellionBinaryData::sidechainShape4_wavSize },
    { TrellionBinaryData::sidechainShape5_wav, TrellionBinaryData::sidechainShape5_wavSize },
    { TrellionBinaryData::sidechainShape6_wav, TrellionBinaryData::sidechainShape6_wavSize },
} };
} // namespace

const SidechainShapes& SidechainShapes::get()
{
    static const SidechainShapes shared;
    return shared;
}

SidechainShapes::SidechainShapes()
{
    // The shapes are WAV data in memory; no other format is ever fed in.
    juce::AudioFormatManager formats;
    formats.registerFormat (new juce::WavAudioFormat(), true);
    for (size_t i = 0; i < shapes.size(); ++i)
        load (formats, shapeData[i].data, (size_t) shapeData[i].size, shapes[i]);
}

void SidechainShapes::load (juce::AudioFormatManager& formats, const void* data, size_t size, juce::AudioBuffer<float>& shape)
{
    std::unique_ptr<juce::AudioFormatReader> reader (
        formats.createReaderFor (std::make_unique<juce::MemoryInputStream> (data, size, false)));

    // Checking the length below the int maximum keeps the cast in setSize from overflowing.
    if (reader != nullptr && reader->numChannels > 0 && reader->lengthInSamples > 0
        && reader->lengthInSamples < std::numeric_limits<int>::max())
    {
        shape.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
        // If the read fails, control falls through and the partly filled buffer is replaced by the
        // silent fallback.
        if (reader->read (&shape, 0, shape.getNumSamples(), 0, true, true))
            return;
    }

    // Unreadable data: a single silent sample, so the wet path is silent.
    shape.setSize (1, 1);
    shape.clear();
}

const juce::AudioBuffer<float>& SidechainShapes::operator[] (int index) const noexcept
{
    // Out-of-range indices are clamped: 9 gives shape 6 and -1 gives shape 0.
    return shapes[(size_t) juce::jlimit (0, numShapes - 1, index)];
}
