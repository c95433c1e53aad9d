#pragma once

#include "PopupFrame.h"

// Where the FX-module popup puts its title, close button and rows on its picture (PopupFrame).
// The block of rows is centred on the popup's width, which in a wide window is the picture's
// centre too.
class FxPopupLayout : public PopupFrame
{
public:
    FxPopupLayout (int width, int height);

    juce::Rectangle<int> getCloseButton() const noexcept;
    juce::Rectangle<int> getTitle() const noexcept;

    juce::Rectangle<int> getNameLabel (int row) const noexcept;
    juce::Rectangle<int> getControl (int row) const noexcept;
    juce::Rectangle<int> getValueLabel (int row) const noexcept;

private:
    int rowY (int row) const noexcept;

    int rowTop, step, rowHeight, labelWidth, controlWidth, left;
};
