#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The gear buttons: a fully transparent fill over the gear that the skin draws.
class GearButtonLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override;

private:
    static void fillClear (juce::Graphics&, juce::Component&);
};
