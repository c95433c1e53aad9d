/*
 * Works out the popup's scale, which is the smaller of the height and width ratios to the design
 * size, and places design boxes inside the picture area.
 */
#include "PopupFrame.h"
#include "DesignScale.h"

namespace L = DesignLayout;

PopupFrame::PopupFrame (int width, int height)
    : scale (juce::jmin ((float) height / L::designHeight, (float) width / L::designWidth)),
      pictureArea (DesignScale (width, height).getDesignArea())
{
}

int PopupFrame::scaled (float designLength) const noexcept
{
    // The value is truncated, not rounded.
    return (int) (scale * designLength);
}

juce::Rectangle<int> PopupFrame::place (const L::Box& b) const noexcept
{
    return juce::Rectangle<int> (scaled (b.x), scaled (b.y), scaled (b.w), scaled (b.h)) + pictureArea.getPosition();
}
