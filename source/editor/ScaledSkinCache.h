#pragma once

#include <juce_graphics/juce_graphics.h>
#include "WindowPictures.h"

// Keeps the current page's skin already scaled to the design area's pixel size, so painting
// every 16 ms is a plain copy instead of resampling a 3200 x 2400 picture. Only that copy is
// kept here; the other pages wait packed in the window's pictures. Message thread only.
class ScaledSkinCache
{
public:
    explicit ScaledSkinCache (WindowPictures& windowPictures) : pictures (windowPictures) {}

    // The skin of the page at width x height pixels; fetched only when either changes. At a new
    // size, until the workers have made it there, the page at the size before (to be scaled).
    juce::Image get (int page, int width, int height);
    // Whether the page was last drawn at width x height, not standing in for it.
    bool holds (int page, int width, int height) const noexcept
    {
        return page == scaledPage && scaled.getWidth() == width && scaled.getHeight() == height;
    }

    // Halves the picture while it stays at least twice the target, then scales the rest of the
    // way: each halving averages 2 x 2 pixels, so thin lines survive strong reductions.
    static juce::Image scaleDown (juce::Image source, int width, int height);
    // The first halving alone: scaleDown of it gives scaleDown of the source, pixel for pixel,
    // for every target at most half the source's size.
    static juce::Image halve (const juce::Image& source);
    // The halvings alone: halved while it is still at least width x height.
    static juce::Image halveWhileAtLeast (juce::Image source, int width, int height);

private:
    WindowPictures& pictures;
    juce::Image scaled;
    int scaledPage = 0;
};
