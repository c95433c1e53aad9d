#pragma once

#include <juce_graphics/juce_graphics.h>

// Images whose pixels are memory mapped for each picture alone and handed back to the system the
// moment the last reference goes. The window's big pictures (30 MB decoded, several MB drawn) are
// made of these, so they never pass through malloc: a freed picture can neither stay resident in a
// thread's heap nor raise the allocator's own threshold for the host's blocks. Drawing into and
// from them is JUCE's software renderer, exactly as for its own images; operations that make a new
// image from one (rescaled, convertedToFormat) make it of this type too.
class MappedImageType : public juce::ImageType
{
public:
    juce::ImagePixelData::Ptr create (juce::Image::PixelFormat, int width, int height, bool clearImage) const override;
    int getTypeID() const override;

    static bool isMapped (const juce::Image&);
};
