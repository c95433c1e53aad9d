/*
 * Paints a fully transparent fill; the blocker itself shows nothing.
 */
#include "PopupBlocker.h"

void PopupBlocker::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::transparentBlack);
}
