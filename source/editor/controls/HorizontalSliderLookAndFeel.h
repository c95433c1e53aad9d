#pragma once

#include "ScaledLookAndFeel.h"

// The input, mix and output sliders: a rounded white thumb with a black grip that never leaves
// the track. Track and fill are drawn in the slider colours, which the editor makes transparent.
class HorizontalSliderLookAndFeel : public ScaledLookAndFeel
{
public:
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;

    // The thumb's centre for a slider position, so that its edges meet the ends of the track.
    static float thumbCentreX (float x, float width, float sliderPos, float thumbWidth);
};
