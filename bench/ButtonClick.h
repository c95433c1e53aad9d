#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Clicks the button with that component ID anywhere under the component, as the user would:
// runs its click handler at once. False when there is no such button.
bool clickButton (juce::Component& parent, const juce::String& id);
