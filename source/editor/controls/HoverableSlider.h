#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class HoverableLabel;
class ValueLabelOwner;

// A slider whose value label shows while the pointer is over it or while it is dragged.
class HoverableSlider : public juce::Slider
{
public:
    HoverableSlider() = default;
    HoverableSlider (ValueLabelOwner* owner, HoverableLabel* valueLabel);

    void setOwner (ValueLabelOwner* newOwner, HoverableLabel* newValueLabel);
    HoverableLabel* getValueLabel() const noexcept { return valueLabel; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

protected:
    void showLabel();
    void hideLabel();
    // The slider's own mouse-up, then the label hides unless the pointer is still over the slider.
    void finishMouseUp (const juce::MouseEvent&);

    ValueLabelOwner* owner = nullptr;
    HoverableLabel* valueLabel = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HoverableSlider)
};
