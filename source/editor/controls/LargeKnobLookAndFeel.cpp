/*
 * Draws the large rotary knobs as a white ring segment; the layout is the stock V2 one.
 */
#include "LargeKnobLookAndFeel.h"

void LargeKnobLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                             float startAngle, float endAngle, juce::Slider&)
{
    // Smaller half-side at 95%; e.g. 100 x 80 gives 40 * 0.95 = 38.
    const auto radius = (float) juce::jmin (width / 2, height / 2) * 0.95f;
    if (radius <= 0.0f)
        return;
    const auto cx = (float) x + (float) width * 0.5f;
    const auto cy = (float) y + (float) height * 0.5f;
    // Even at the minimum a sliver of arc shows where the travel starts.
    const auto angle = juce::jmax (startAngle + sliderPos * (endAngle - startAngle), startAngle + 1.0f / radius);

    juce::Path arc;
    // An inner proportion of 0.9 makes the ring 10% of the radius thick.
    arc.addPieSegment (cx - radius, cy - radius, 2.0f * radius + 1.0f, 2.0f * radius + 1.0f, startAngle, angle, 0.9f);
    g.setColour (juce::Colours::white);
    g.fillPath (arc);
}

juce::Slider::SliderLayout LargeKnobLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    return juce::LookAndFeel_V2::getSliderLayout (slider);
}
