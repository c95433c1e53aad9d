#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The button with that component ID anywhere under the component; null when there is none.
juce::Button* findButton (juce::Component& parent, const juce::String& id);

// Clicks the button with that component ID anywhere under the component, as the user would:
// runs its click handler at once. False when there is no such button.
bool clickButton (juce::Component& parent, const juce::String& id);
