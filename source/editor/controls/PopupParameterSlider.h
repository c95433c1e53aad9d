#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A plain horizontal knob of the FX-module popup, for a parameter without a Range twin.
class PopupParameterSlider : public juce::Slider
{
public:
    PopupParameterSlider();

    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopupParameterSlider)
};
