#pragma once

#include <juce_graphics/juce_graphics.h>

// Images whose pixels, when they take 4 MB or more, are memory mapped for each picture alone, with
// every page in place and writable from the start (drawing into them then takes no page faults),
// and handed back to the system the moment the last reference goes (or, while a window is being
// resized, kept for the next picture: KeptMappings); smaller ones come from the heap,
// as JUCE's own images do, where the next picture of that size reuses them without faulting in
// fresh pages. The window's pictures (30 MB decoded, up to 8 MB drawn) are made of these, so no big
// one ever passes through malloc: freed, it can neither stay resident in a thread's heap nor raise
// the allocator's own threshold for the host's blocks. Drawing into and from them is JUCE's
// software renderer, exactly as for its own images; operations that make a new image from one
// (rescaled, convertedToFormat) make it of this type too.
class MappedImageType : public juce::ImageType
{
public:
    juce::ImagePixelData::Ptr create (juce::Image::PixelFormat, int width, int height, bool clearImage) const override;
    int getTypeID() const override;

    static constexpr size_t mappedFromBytes = 4 * 1024 * 1024;

    // Whether the image is of this type (mapped or, if small, from the heap).
    static bool isOfThisType (const juce::Image&);
};
