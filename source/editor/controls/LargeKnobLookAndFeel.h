#pragma once

#include "ScaledLookAndFeel.h"

// The stutter and refresh time knobs: a thin white arc from the start of travel to the value.
class LargeKnobLookAndFeel : public ScaledLookAndFeel
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float startAngle, float endAngle, juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;
};
