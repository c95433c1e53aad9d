/*
 * Draws each sync toggle as a filled lamp with a black outline, red while its toggle state is on
 * and dark grey otherwise; the text is left to the V2 look-and-feel.
 */
#include "SyncButtonLookAndFeel.h"

const juce::Colour SyncButtonLookAndFeel::accentRed (0xffff0021);
const juce::Colour SyncButtonLookAndFeel::lampOffColour (0xff333333);

void SyncButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    const auto s = scale;
    // A 12-unit circle inset by 2 units, all multiplied by scale.
    const juce::Rectangle<float> lamp (2.0f * s, 2.0f * s, 12.0f * s, 12.0f * s);
    g.setColour (button.getToggleState() ? accentRed : lampOffColour);
    g.fillEllipse (lamp);
    g.setColour (juce::Colours::black);
    g.drawEllipse (lamp, 2.0f * s);
}

void SyncButtonLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down)
{
    juce::LookAndFeel_V2::drawButtonText (g, button, highlighted, down);
}
