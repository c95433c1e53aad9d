/*
 * Maps design boxes into window pixels using one scale and whole-pixel centring offsets, all fixed
 * in the constructor. For example, a 1000 x 600 window gives scale min(1.25, 1.0) = 1.0, offsetX
 * (1000 - 800) / 2 = 100 and offsetY 0.
 */
#include "DesignScale.h"

namespace L = DesignLayout;

DesignScale::DesignScale (int width, int height)
    : windowWidth (width),
      scale (juce::jmin ((float) width / L::designWidth, (float) height / L::designHeight)),
      offsetX ((width - round (L::designWidth)) / 2),
      offsetY ((height - round (L::designHeight)) / 2)
{
}

int DesignScale::round (float designValue) const noexcept
{
    return juce::roundToInt (designValue * scale);
}

juce::Rectangle<int> DesignScale::getDesignArea() const noexcept
{
    return { offsetX, offsetY, round (L::designWidth), round (L::designHeight) };
}

juce::Rectangle<int> DesignScale::place (const L::Box& b) const noexcept
{
    return { round (b.x) + offsetX, round (b.y) + offsetY, round (b.w), round (b.h) };
}

juce::Rectangle<float> DesignScale::placeExactly (const L::Box& b) const noexcept
{
    // Offsets stay whole pixels, while the box itself keeps its fractional scaled position and
    // size.
    return { (float) offsetX + b.x * scale, (float) offsetY + b.y * scale, b.w * scale, b.h * scale };
}

juce::Rectangle<int> DesignScale::meterBounds (int side, int channel) const noexcept
{
    const auto left = side == 0 ? L::inputMeterX : L::outputMeterX;
    // Gap and width are rounded separately, so both channel bars keep the same width and spacing
    // at any scale.
    const auto x = (round (L::meterGap) + round (L::meterWidth)) * channel + round (left) + offsetX;
    return { x, round (L::meterY) + offsetY, round (L::meterWidth), round (L::meterHeight) };
}

juce::Rectangle<int> DesignScale::sliderLabelBounds (juce::Rectangle<int> slider) const noexcept
{
    // Integer halves and quarters: a slider 129 pixels wide gets a label 64 wide at x + 32.
    return { slider.getX() + slider.getWidth() / 4, slider.getY() - round (L::sliderLabelRaise),
             slider.getWidth() / 2, round (L::valueLabelHeight) };
}

juce::Rectangle<int> DesignScale::slotLabelBounds (juce::Rectangle<int> knob, bool isMixKnob) const noexcept
{
    // The first knob's height serves all of them, since all three slot knobs are 42.2 high.
    const auto knobHeight = round (L::slotKnobs[0].h);
    // The cast truncates, so the label top lands on the whole pixel at or below the exact drop for
    // positive positions.
    const auto top = (int) ((float) knob.getY() + L::slotLabelDrop * (float) knobHeight);
    const auto x = isMixKnob ? knob.getX() : knob.getX() - knob.getWidth();
    return { x, top, 2 * knob.getWidth(), round (L::valueLabelHeight) };
}

juce::Rectangle<int> DesignScale::statusLineBounds() const noexcept
{
    const auto width = round (L::statusLine.w);
    // Centred on windowWidth rather than offsetX: at 1000 pixels wide with a 200-pixel line, x is
    // 400.
    return { windowWidth / 2 - width / 2, round (L::statusLine.y) + offsetY, width, round (L::statusLine.h) };
}
