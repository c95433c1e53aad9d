#pragma once

#include <juce_graphics/juce_graphics.h>

// The popup's horizontal knobs: a thin black track inset by 5 % of the width on each side, white
// thumbs with a grey rim, and for a range knob a coloured bar between value and Range. The same
// track maps the pointer back to a proportion, so a press on a drawn thumb lands on its value at
// every size.
namespace PopupSliderDrawing
{
struct Track
{
    float left, width, top, height, centreY;

    // The x of a proportion 0..1 of the travel.
    float xAt (double proportion) const noexcept { return (float) proportion * width + left; }
    // The proportion 0..1 of the travel under an x, limited to the track's ends.
    double proportionAt (float x) const noexcept;
};

Track trackFor (float componentWidth, float componentHeight) noexcept;

void paintTrack (juce::Graphics&, const Track&);
// Green when the Range lies at or above the value, red below.
void paintRangeBar (juce::Graphics&, const Track&, float valueX, float rangeX);
void paintThumb (juce::Graphics&, const Track&, float x, float componentHeight);
} // namespace PopupSliderDrawing
