#pragma once

#include <juce_graphics/juce_graphics.h>

// Where the FX-module popup puts its title, close button and rows in a popup of a given pixel
// size. The scale is s = min(width / 800, height / 600); each design length becomes the whole
// part of s times it, on its own. Everything then moves by the same centring offset as the
// window's design area (DesignScale), which is where the popup's picture is drawn, so the close
// button covers the picture's close mark and the rows sit on the panel at every window shape.
// The block of rows is centred on the popup's width, which in a wide window is the same centre.
class FxPopupLayout
{
public:
    FxPopupLayout (int width, int height);

    float getScale() const noexcept { return scale; }
    // A design length in pixels: the whole part of s times it.
    int scaled (float designLength) const noexcept;

    // The rectangle the picture fills (the window's design area).
    juce::Rectangle<int> getPictureArea() const noexcept { return pictureArea; }
    juce::Rectangle<int> getCloseButton() const noexcept;
    juce::Rectangle<int> getTitle() const noexcept;

    juce::Rectangle<int> getNameLabel (int row) const noexcept;
    juce::Rectangle<int> getControl (int row) const noexcept;
    juce::Rectangle<int> getValueLabel (int row) const noexcept;

private:
    int rowY (int row) const noexcept;

    float scale;
    juce::Rectangle<int> pictureArea;
    int rowTop, step, rowHeight, labelWidth, controlWidth, left;
};
