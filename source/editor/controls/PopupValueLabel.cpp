#include "PopupValueLabel.h"
#include "PopupRangeSlider.h"

PopupValueLabel::PopupValueLabel()
{
    setJustificationType (juce::Justification::centredRight);
    setColour (juce::Label::textColourId, juce::Colour (0xff000000));
    startTimer (refreshIntervalMs);
}

PopupValueLabel::~PopupValueLabel()
{
    stopTimer();
}

void PopupValueLabel::timerCallback()
{
    refreshText();
}

void PopupValueLabel::refreshText()
{
    if (target == nullptr || parameters == nullptr)
        return;

    juce::String text;
    if (auto* range = dynamic_cast<PopupRangeSlider*> (target))
    {
        const auto alt = juce::ModifierKeys::getCurrentModifiersRealtime().isAltDown();
        text = PopupRangeSlider::getValueText (alt ? range->getRangeValue() : range->getMinValue(), paramId);
    }
    else if (auto* slider = dynamic_cast<juce::Slider*> (target))
        text = PopupRangeSlider::getValueText (slider->getValue(), paramId);
    else if (auto* button = dynamic_cast<juce::Button*> (target))
        text = button->getToggleState() ? "On" : "Off";

    if (getText() != text)
        setText (text, juce::dontSendNotification);
}
