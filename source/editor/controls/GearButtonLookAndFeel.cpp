/*
 * Replaces both the background and the text of gear buttons with a fully transparent fill over the
 * button's bounds, so only what lies beneath shows.
 */
#include "GearButtonLookAndFeel.h"

void GearButtonLookAndFeel::fillClear (juce::Graphics& g, juce::Component& button)
{
    g.setColour (juce::Colours::transparentBlack);
    g.fillRect (button.getLocalBounds());
}

void GearButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    fillClear (g, button);
}

void GearButtonLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    fillClear (g, button);
}
