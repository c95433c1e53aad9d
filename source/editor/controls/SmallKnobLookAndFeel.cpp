/*
 * Draws a small rotary knob as nothing but a white wedge pointer at the current position, and lays
 * the slider out with JUCE's V2 layout.
 */
#include "SmallKnobLookAndFeel.h"

void SmallKnobLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                             float startAngle, float endAngle, juce::Slider&)
{
    // 95 % of half the shorter side; zero-size bounds give radius 0 and draw nothing.
    const auto radius = juce::jmin ((float) width * 0.5f, (float) height * 0.5f) * 0.95f;
    if (radius <= 0.0f)
        return;
    // sliderPos runs 0..1, so 0.5 points midway between the start and end angles.
    const auto angle = startAngle + sliderPos * (endAngle - startAngle);
    const auto square = juce::Rectangle<float> (2.0f * radius, 2.0f * radius)
                            .withCentre (juce::Rectangle<int> (x, y, width, height).toFloat().getCentre());

    juce::Path pointer;
    // ±1/radius radians gives a pointer about 2 px wide at the rim; 0.6 hollows out the inner
    // part.
    pointer.addPieSegment (square, angle - 1.0f / radius, angle + 1.0f / radius, 0.6f);
    g.setColour (juce::Colours::white);
    g.fillPath (pointer);
}

juce::Slider::SliderLayout SmallKnobLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    return juce::LookAndFeel_V2::getSliderLayout (slider);
}
