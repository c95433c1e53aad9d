#pragma once

#include <cstddef>
#include <juce_graphics/juce_graphics.h>

// Decodes a PNG held in memory into a MappedImageType image, pixel for pixel what JUCE's own PNG
// reader gives (the same conversions: 8 bits a channel, RGB with alpha added, premultiplied ARGB
// when the picture has alpha, else RGB). Unlike that reader it never takes a picture-sized block
// from malloc: libpng writes its rows straight into the mapped pixels. Any thread; an empty image
// for data that is not a readable PNG.
class PngPictureDecoder
{
public:
    static juce::Image decode (const void* data, size_t size);
};
