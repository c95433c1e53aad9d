/*
 * A horizontal slider without a text box that paints itself through PopupSliderDrawing: the track
 * for its size, then one thumb at the value's proportion along that track.
 */
#include "PopupParameterSlider.h"
#include "PopupSliderDrawing.h"

PopupParameterSlider::PopupParameterSlider()
{
    setSliderStyle (juce::Slider::LinearHorizontal);
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
}

void PopupParameterSlider::paint (juce::Graphics& g)
{
    const auto track = PopupSliderDrawing::trackFor ((float) getWidth(), (float) getHeight());
    PopupSliderDrawing::paintTrack (g, track);
    PopupSliderDrawing::paintThumb (g, track, track.xAt (valueToProportionOfLength (getValue())), (float) getHeight());
}
