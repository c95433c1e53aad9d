/*
 * Computes the geometry of a horizontal knob track from the component size and paints on it.
 * trackFor derives every position; callers turn proportions into x with xAt and pointer x back
 * with proportionAt, then hand those x values to the track, Range-bar and thumb painters.
 */
#include "PopupSliderDrawing.h"

namespace PopupSliderDrawing
{
Track trackFor (float w, float h) noexcept
{
    // Example: a 200 x 40 component gives margin 10, so the track runs from x 10 to 190 (width
    // 180), 2.8 thick, top 18.6, centred on y 20.
    const auto margin = 0.05f * w;
    const auto thickness = 0.07f * h;
    const auto centre = 0.5f * h;
    return { margin, w - 2.0f * margin, centre - thickness / 2.0f, thickness, centre };
}

double Track::proportionAt (float x) const noexcept
{
    // A zero-width track returns 0 instead of dividing by zero; on the example track, x 100 gives
    // (100 - 10) / 180 = 0.5.
    return width > 0.0f ? juce::jlimit (0.0, 1.0, (double) (x - left) / (double) width) : 0.0;
}

void paintTrack (juce::Graphics& g, const Track& t)
{
    g.setColour (juce::Colour (0xff000000));
    g.fillRoundedRectangle (t.left, t.top, t.width, t.height, t.height / 2.0f);
}

void paintRangeBar (juce::Graphics& g, const Track& t, float valueX, float rangeX)
{
    const auto width = std::abs (rangeX - valueX);
    // Written as a negated comparison so a NaN width also draws nothing.
    if (! (width > 0.0f))
        return;
    g.setColour (rangeX >= valueX ? juce::Colour (0xff00fe01) : juce::Colour (0xffff0000));
    // Starts at the smaller x so the bar has positive width whichever side the Range lies.
    g.fillRoundedRectangle (juce::jmin (valueX, rangeX), t.top, width, t.height, t.height / 2.0f);
}

void paintThumb (juce::Graphics& g, const Track& t, float x, float h)
{
    // A radius of 0.2 h against a track 0.07 h thick makes the thumb overhang the track on both
    // sides.
    const auto radius = 0.2f * h;
    const juce::Rectangle<float> circle (x - radius, t.centreY - radius, 2.0f * radius, 2.0f * radius);
    g.setColour (juce::Colour (0xffffffff));
    g.fillEllipse (circle);
    g.setColour (juce::Colour (0xff555555));
    g.drawEllipse (circle, t.height / 2.0f);
}
} // namespace PopupSliderDrawing
