/*
 * Turns the popup's size into rectangles for the title, close button and three-column rows. The
 * frame supplies the scale, the picture area and placement of design rectangles. Rows stack from
 * the picture's top by a fixed step, each with a name, a control and a read-out as wide as the
 * name.
 */
#include "FxPopupLayout.h"

namespace L = DesignLayout;

FxPopupLayout::FxPopupLayout (int width, int height)
    : PopupFrame (width, height),
      rowTop (scaled (L::fxPopupRowTop)),
      step (scaled (L::fxPopupRowStep)),
      rowHeight (scaled (L::fxPopupRowHeight)),
      labelWidth (scaled (L::fxPopupLabelWidth)),
      controlWidth (scaled (L::fxPopupControlWidth)),
      left ((width - (controlWidth + 2 * (labelWidth + L::fxPopupRowGapPixels))) / 2)
{
}

juce::Rectangle<int> FxPopupLayout::getCloseButton() const noexcept
{
    return place (L::fxPopupCloseButton);
}

juce::Rectangle<int> FxPopupLayout::getTitle() const noexcept
{
    return place (L::fxPopupTitle);
}

int FxPopupLayout::rowY (int row) const noexcept
{
    // Rows hang from the picture's top rather than the popup's, so letterbox margins shift them
    // with the picture.
    return getPictureArea().getY() + rowTop + row * step;
}

juce::Rectangle<int> FxPopupLayout::getNameLabel (int row) const noexcept
{
    return { left, rowY (row), labelWidth, rowHeight };
}

juce::Rectangle<int> FxPopupLayout::getControl (int row) const noexcept
{
    // The gaps are unscaled pixels, unlike the scaled widths.
    return { left + labelWidth + L::fxPopupRowGapPixels, rowY (row), controlWidth, rowHeight };
}

juce::Rectangle<int> FxPopupLayout::getValueLabel (int row) const noexcept
{
    return { left + labelWidth + controlWidth + 2 * L::fxPopupRowGapPixels, rowY (row), labelWidth, rowHeight };
}
