#pragma once

#include <cstdint>
#include <vector>
#include <juce_graphics/juce_graphics.h>

// A picture kept run-length packed: each row as runs of equal pixels, or as a repeat of the row
// above. The window's pictures are mostly flat colour, so a 3200 x 2400 picture of 30 MB packs
// into about 1 MB and unpacks, pixel for pixel, in a few milliseconds, where decoding its PNG
// again takes a tenth of a second. Immutable once made, so any thread may unpack it.
class PackedPicture
{
public:
    explicit PackedPicture (const juce::Image& picture);

    juce::Image unpack() const;
    // Unpacks into a picture of the same size and format, overwriting its pixels, so no fresh
    // buffer is allocated (and page-faulted) for it; false, leaving it untouched, otherwise.
    bool unpackInto (juce::Image& target) const;

    int getWidth() const noexcept { return width; }
    int getHeight() const noexcept { return height; }
    size_t getPackedBytes() const noexcept { return stream.size() * sizeof (std::uint32_t); }

private:
    int width = 0, height = 0;
    juce::Image::PixelFormat format = juce::Image::UnknownFormat;
    // Per row: the number of runs (0: the row repeats the one above), then each run's length
    // and its pixel (the pixel's bytes in the low bytes of the word).
    std::vector<std::uint32_t> stream;
};
