#pragma once

#include <juce_graphics/juce_graphics.h>
#include "DesignLayout.h"

// Where a popup's picture lies in a popup of a given pixel size, and where a design box of that
// picture lands. The picture fills the window's design area (DesignScale), centred like the
// page skin, so in a window that is not 4:3 it sits between margins. A popup's children are
// placed on the picture: s = min(width / 800, height / 600), each design length the whole part
// of s times it, on its own (truncated, not rounded), then moved by the picture's offset. So a
// close button covers the picture's close mark, and a text box its panel, at every window shape.
class PopupFrame
{
public:
    PopupFrame (int width, int height);

    float getScale() const noexcept { return scale; }
    // A design length in pixels: the whole part of s times it.
    int scaled (float designLength) const noexcept;

    // The rectangle the picture fills (the window's design area).
    juce::Rectangle<int> getPictureArea() const noexcept { return pictureArea; }
    // A design box of the picture, in the popup's pixels.
    juce::Rectangle<int> place (const DesignLayout::Box&) const noexcept;

private:
    float scale;
    juce::Rectangle<int> pictureArea;
};
