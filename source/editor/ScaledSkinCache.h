#pragma once

#include <juce_graphics/juce_graphics.h>
#include "LingeringPicture.h"
#include "SkinImages.h"

// Keeps the current page's skin already scaled to the design area's pixel size, so painting
// every 16 ms is a plain copy instead of resampling a 3200 x 2400 picture. Only that copy stays:
// the full-size skin is decoded for the scaling and dropped soon after. Message thread only.
class ScaledSkinCache
{
public:
    // The skin of the page at exactly width x height pixels; rescaled only when either changes.
    juce::Image get (int page, int width, int height);

    // Halves the picture while it stays at least twice the target, then scales the rest of the
    // way: each halving averages 2 x 2 pixels, so thin lines survive strong reductions.
    static juce::Image scaleDown (juce::Image source, int width, int height);

private:
    LingeringPicture skins { [] (int page) { return SkinImages::getPageSkin (page); } };
    juce::Image scaled;
    int scaledPage = 0;
};
