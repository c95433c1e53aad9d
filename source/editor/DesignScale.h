#pragma once

#include <juce_graphics/juce_graphics.h>
#include "DesignLayout.h"

// The 800 x 600 design fitted into a window: one uniform scale s = min(width / 800, height / 600),
// the design centred with whole-pixel offsets, and every design length rounded on its own
// (nearest, ties to even). Layout and painting both go through here, so they agree to the pixel.
class DesignScale
{
public:
    DesignScale (int windowWidth, int windowHeight);

    float getScale() const noexcept { return scale; }
    int getOffsetX() const noexcept { return offsetX; }
    int getOffsetY() const noexcept { return offsetY; }

    // R(v): a design length in whole pixels.
    int round (float designValue) const noexcept;

    // The scaled design area: (ox, oy, R(800), R(600)).
    juce::Rectangle<int> getDesignArea() const noexcept;

    // A control's box: (R(x) + ox, R(y) + oy, R(w), R(h)).
    juce::Rectangle<int> place (const DesignLayout::Box&) const noexcept;

    // A design box in unrounded pixels, for drawing.
    juce::Rectangle<float> placeExactly (const DesignLayout::Box&) const noexcept;

    // Level meter bars: side 0 input, 1 output; channel 0 left, 1 right.
    juce::Rectangle<int> meterBounds (int side, int channel) const noexcept;

    // Value labels: half the slider's width, centred, floating above it; a module knob's label
    // below the knob, reaching left of a main knob and right of a mix knob.
    juce::Rectangle<int> sliderLabelBounds (juce::Rectangle<int> slider) const noexcept;
    juce::Rectangle<int> slotLabelBounds (juce::Rectangle<int> knob, bool isMixKnob) const noexcept;

    // The status line, centred on the whole window's width.
    juce::Rectangle<int> statusLineBounds() const noexcept;

private:
    int windowWidth;
    float scale;
    int offsetX, offsetY;
};
