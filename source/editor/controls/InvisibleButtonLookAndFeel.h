#pragma once

#include "ScaledLookAndFeel.h"

// For buttons that are bare hit areas over the skin, which already shows their icons.
class InvisibleButtonLookAndFeel : public ScaledLookAndFeel
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override {}
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};
