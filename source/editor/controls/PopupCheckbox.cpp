/*
 * Draws the toggle itself: a centred square 80% of the smaller side, white with a black outline, a
 * black tick when on and a light-blue wash when highlighted. Clicking toggles the state.
 */
#include "PopupCheckbox.h"

PopupCheckbox::PopupCheckbox() : juce::ToggleButton (juce::String())
{
    setClickingTogglesState (true);
}

void PopupCheckbox::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto side = 0.8f * juce::jmin (w, h);
    const juce::Rectangle<float> square ((w - side) / 2.0f, (h - side) / 2.0f, side, side);

    g.setColour (juce::Colour (0xffffffff));
    g.fillRoundedRectangle (square, 2.0f);
    g.setColour (juce::Colour (0xff000000));
    g.drawRoundedRectangle (square, 2.0f, 1.0f);

    // The tick keeps the black set for the outline and sits in an inner square inset 20% of the
    // side; e.g. side 20 gives inner 12 starting 4 px in.
    if (getToggleState())
    {
        const auto inner = 0.6f * side;
        const auto ix = square.getX() + 0.2f * side, iy = square.getY() + 0.2f * side;
        juce::Path tick;
        tick.startNewSubPath (ix, iy + 0.5f * inner);
        tick.lineTo (ix + 0.5f * inner, iy + 0.8f * inner);
        tick.lineTo (ix + inner, iy);
        g.strokePath (tick, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    if (highlighted)
    {
        // Alpha 0x4c is about 30%, so the box and tick still show through the wash.
        g.setColour (juce::Colour (0xffadd8e6).withAlpha ((juce::uint8) 0x4c));
        g.fillRoundedRectangle (square, 2.0f);
    }
}
