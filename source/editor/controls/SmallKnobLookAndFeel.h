#pragma once

#include "ScaledLookAndFeel.h"

// The module-slot knobs: a short white pointer at the value.
class SmallKnobLookAndFeel : public ScaledLookAndFeel
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float startAngle, float endAngle, juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;
};
