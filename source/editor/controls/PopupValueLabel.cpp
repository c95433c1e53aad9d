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
        // The modifiers the latest key or mouse event brought. The window system's real-time
        // query is an X round trip on Linux: it reads the events already sent, a button release
        // among them, off the connection into Xlib's queue, where the event loop does not look
        // until more input arrives, so a click could hang until the mouse moved. (That query
        // takes only the buttons from the server; Alt came from the latest event anyway.)
        const auto alt = juce::ModifierKeys::currentModifiers.isAltDown();
        text = PopupRangeSlider::getValueText (alt ? range->getRangeValue() : range->getMinValue(), paramId);
    }
    else if (auto* slider = dynamic_cast<juce::Slider*> (target))
        text = PopupRangeSlider::getValueText (slider->getValue(), paramId);
    else if (auto* button = dynamic_cast<juce::Button*> (target))
        text = button->getToggleState() ? "On" : "Off";

    if (getText() != text)
        setText (text, juce::dontSendNotification);
}
