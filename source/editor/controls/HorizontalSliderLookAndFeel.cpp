/*
 * Draws horizontal sliders in design units multiplied by the look-and-feel's scale: a 4-unit
 * rounded track, a fill from the left end to the value, and a pill-shaped thumb with two black
 * grip bars.
 */
#include "HorizontalSliderLookAndFeel.h"

// Maps sliderPos from [x, x + width] onto [x + thumbWidth/2, x + width - thumbWidth/2]; e.g. x 0,
// width 100, thumb 20, sliderPos 100 gives 10 + 80 = 90, so the thumb's right edge meets 100.
float HorizontalSliderLookAndFeel::thumbCentreX (float x, float width, float sliderPos, float thumbWidth)
{
    return (x + thumbWidth * 0.5f) + (width - thumbWidth) * (sliderPos - x) / width;
}

void HorizontalSliderLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                                    float, float, juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // Any other style draws nothing, and a zero width would divide by zero in thumbCentreX.
    if (style != juce::Slider::LinearHorizontal || width <= 0)
        return;

    const auto s = scale;
    const auto fx = (float) x, fw = (float) width;
    const auto cy = (float) y + (float) height * 0.5f;

    g.setColour (slider.findColour (juce::Slider::trackColourId));
    g.fillRoundedRectangle (fx, cy - 2.0f * s, fw, 4.0f * s, 2.0f * s);

    // Clamped so the fill never runs past either end of the track.
    const auto p = juce::jlimit (fx, fx + fw, sliderPos);
    g.setColour (slider.findColour (juce::Slider::backgroundColourId));
    g.fillRoundedRectangle (fx, cy - 2.0f * s, p - fx, 4.0f * s, 2.0f * s);

    const auto w = 18.75f * s, h = 7.9f * s;
    const auto cx = thumbCentreX (fx, fw, sliderPos, w);
    g.setColour (slider.findColour (juce::Slider::thumbColourId));
    g.fillRoundedRectangle (cx - w * 0.5f, cy - h * 0.5f, w, h, h * 0.5f);

    g.setColour (juce::Colours::black);
    g.fillRect (cx - 3.0f * s, cy - h * 0.5f, 2.0f * s, h);
    g.fillRect (cx + s, cy - h * 0.5f, 2.0f * s, h);
}
