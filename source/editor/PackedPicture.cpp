/*
 * Packs a picture into a compact stream of 32-bit words and unpacks it again into an image of the
 * same size and format. Each row is either a single 0, meaning "same as the row above", or a run
 * count followed by one (length, pixel) pair per run of equal pixels.
 */
#include "PackedPicture.h"
#include <cstring>
#include "MappedImageType.h"

namespace
{
// Gathers one pixel's bytes into a word in memory order, so pixels compare as numbers and unpack
// writes back the same bytes.
std::uint32_t readPixel (const juce::uint8* p, int bytes) noexcept
{
    std::uint32_t value = 0;
    std::memcpy (&value, p, (size_t) bytes);
    return value;
}
} // namespace

PackedPicture::PackedPicture (const juce::Image& picture)
    : width (picture.getWidth()), height (picture.getHeight()), format (picture.getFormat())
{
    if (! picture.isValid())
        return;

    const juce::Image::BitmapData data (picture, juce::Image::BitmapData::readOnly);
    const auto bytes = data.pixelStride;
    const auto rowBytes = (size_t) (width * bytes);
    for (int y = 0; y < height; ++y)
    {
        const auto* row = data.getLinePointer (y);
        // A row equal to the one above costs one word, which suits skins with flat areas.
        if (y > 0 && std::memcmp (row, data.getLinePointer (y - 1), rowBytes) == 0)
        {
            stream.push_back (0);
            continue;
        }

        // The count is written after the runs are known. For example, the row A A A B B becomes 2,
        // 3, A, 2, B.
        const auto countAt = stream.size();
        stream.push_back (0);
        std::uint32_t runs = 0;
        for (int x = 0; x < width;)
        {
            const auto pixel = readPixel (row + x * bytes, bytes);
            int end = x + 1;
            while (end < width && readPixel (row + end * bytes, bytes) == pixel)
                ++end;
            stream.push_back ((std::uint32_t) (end - x));
            stream.push_back (pixel);
            ++runs;
            x = end;
        }
        stream[countAt] = runs;
    }
    stream.shrink_to_fit();
}

juce::Image PackedPicture::unpack() const
{
    if (width <= 0 || height <= 0)
        return {};

    juce::Image picture (format, width, height, false, MappedImageType());
    unpackInto (picture);
    return picture;
}

bool PackedPicture::unpackInto (juce::Image& picture) const
{
    // Stream lengths and pixel sizes fit only a picture of the packed size and format, so any
    // other picture is left untouched.
    if (width <= 0 || height <= 0 || ! picture.isValid() || picture.getWidth() != width
        || picture.getHeight() != height || picture.getFormat() != format)
        return false;

    const juce::Image::BitmapData data (picture, juce::Image::BitmapData::writeOnly);
    const auto bytes = data.pixelStride;
    const auto rowBytes = (size_t) (width * bytes);
    size_t at = 0;
    for (int y = 0; y < height; ++y)
    {
        auto* row = data.getLinePointer (y);
        const auto runs = stream[at++];
        // Row 0 is never packed as 0, so the row above has always been written already.
        if (runs == 0)
        {
            std::memcpy (row, data.getLinePointer (y - 1), rowBytes);
            continue;
        }

        for (std::uint32_t r = 0; r < runs; ++r)
        {
            const auto length = (int) stream[at++];
            const auto pixel = stream[at++];
            // Four-byte pixels are filled a word at a time; other strides are filled pixel by
            // pixel.
            if (bytes == 4)
            {
                std::fill_n (reinterpret_cast<std::uint32_t*> (row), length, pixel);
            }
            else
            {
                for (int i = 0; i < length; ++i)
                    std::memcpy (row + i * bytes, &pixel, (size_t) bytes);
            }
            row += length * bytes;
        }
    }
    return true;
}
