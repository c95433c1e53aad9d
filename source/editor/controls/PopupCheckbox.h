#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// An on/off box of the FX-module popup: a white square with a black tick when on.
class PopupCheckbox : public juce::ToggleButton
{
public:
    PopupCheckbox();

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopupCheckbox)
};
