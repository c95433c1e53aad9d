/*
 * Shows the slider's value label through its owner when the pointer enters or presses, and hides
 * it on exit or on a release outside the slider; each needs both an owner and a label set.
 */
#include "HoverableSlider.h"
#include "HoverableLabel.h"
#include "ValueLabelOwner.h"

HoverableSlider::HoverableSlider (ValueLabelOwner* o, HoverableLabel* label) : owner (o), valueLabel (label) {}

void HoverableSlider::setOwner (ValueLabelOwner* newOwner, HoverableLabel* newValueLabel)
{
    owner = newOwner;
    valueLabel = newValueLabel;
}

void HoverableSlider::showLabel()
{
    if (owner != nullptr && valueLabel != nullptr)
        owner->showValueLabel (valueLabel);
}

void HoverableSlider::hideLabel()
{
    if (owner != nullptr && valueLabel != nullptr && valueLabel->isVisible())
        valueLabel->setVisible (false);
}

void HoverableSlider::mouseEnter (const juce::MouseEvent&)
{
    showLabel();
}

void HoverableSlider::mouseExit (const juce::MouseEvent& e)
{
    // A drag that has left the slider keeps its label.
    if (! e.mods.isAnyMouseButtonDown())
        hideLabel();
}

void HoverableSlider::mouseDown (const juce::MouseEvent& e)
{
    juce::Slider::mouseDown (e);
    showLabel();
}

void HoverableSlider::mouseUp (const juce::MouseEvent& e)
{
    finishMouseUp (e);
}

void HoverableSlider::finishMouseUp (const juce::MouseEvent& e)
{
    juce::Slider::mouseUp (e);
    // e.position is in the slider's own coordinates, so this asks whether the release happened
    // over the slider; a drag released outside hides the label that mouseExit kept.
    if (! getLocalBounds().toFloat().contains (e.position))
        hideLabel();
}
