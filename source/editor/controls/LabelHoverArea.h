#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class HoverableLabel;
class ValueLabelOwner;

// An invisible component over a value label's place: pointing at the place shows the label.
class LabelHoverArea : public juce::Component
{
public:
    LabelHoverArea() = default;

    void setTargets (ValueLabelOwner* newOwner, HoverableLabel* newValueLabel);

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

private:
    ValueLabelOwner* owner = nullptr;
    HoverableLabel* valueLabel = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LabelHoverArea)
};
