#pragma once

#include "ScaledLookAndFeel.h"

// The sync toggles: a round lamp, red while on, at a fixed place inside the button.
class SyncButtonLookAndFeel : public ScaledLookAndFeel
{
public:
    static const juce::Colour accentRed;
    static const juce::Colour lampOffColour;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override;
};
