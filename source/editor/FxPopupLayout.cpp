#include "FxPopupLayout.h"
#include "DesignScale.h"

namespace L = DesignLayout;

FxPopupLayout::FxPopupLayout (int width, int height)
    : scale (juce::jmin ((float) height / L::designHeight, (float) width / L::designWidth)),
      pictureArea (DesignScale (width, height).getDesignArea()),
      rowTop (scaled (L::fxPopupRowTop)),
      step (scaled (L::fxPopupRowStep)),
      rowHeight (scaled (L::fxPopupRowHeight)),
      labelWidth (scaled (L::fxPopupLabelWidth)),
      controlWidth (scaled (L::fxPopupControlWidth)),
      left ((width - (controlWidth + 2 * (labelWidth + L::fxPopupRowGapPixels))) / 2)
{
}

int FxPopupLayout::scaled (float designLength) const noexcept
{
    return (int) (scale * designLength);
}

juce::Rectangle<int> FxPopupLayout::getCloseButton() const noexcept
{
    const auto& b = L::fxPopupCloseButton;
    return juce::Rectangle<int> (scaled (b.x), scaled (b.y), scaled (b.w), scaled (b.h)) + pictureArea.getPosition();
}

juce::Rectangle<int> FxPopupLayout::getTitle() const noexcept
{
    const auto& b = L::fxPopupTitle;
    return juce::Rectangle<int> (scaled (b.x), scaled (b.y), scaled (b.w), scaled (b.h)) + pictureArea.getPosition();
}

int FxPopupLayout::rowY (int row) const noexcept
{
    return pictureArea.getY() + rowTop + row * step;
}

juce::Rectangle<int> FxPopupLayout::getNameLabel (int row) const noexcept
{
    return { left, rowY (row), labelWidth, rowHeight };
}

juce::Rectangle<int> FxPopupLayout::getControl (int row) const noexcept
{
    return { left + labelWidth + L::fxPopupRowGapPixels, rowY (row), controlWidth, rowHeight };
}

juce::Rectangle<int> FxPopupLayout::getValueLabel (int row) const noexcept
{
    return { left + labelWidth + controlWidth + 2 * L::fxPopupRowGapPixels, rowY (row), labelWidth, rowHeight };
}
