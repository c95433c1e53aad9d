#include "LabelHoverArea.h"
#include "HoverableLabel.h"
#include "ValueLabelOwner.h"

void LabelHoverArea::setTargets (ValueLabelOwner* newOwner, HoverableLabel* newValueLabel)
{
    owner = newOwner;
    valueLabel = newValueLabel;
}

void LabelHoverArea::mouseEnter (const juce::MouseEvent&)
{
    if (owner != nullptr && valueLabel != nullptr)
        owner->showValueLabel (valueLabel);
}

void LabelHoverArea::mouseExit (const juce::MouseEvent& e)
{
    if (owner == nullptr || valueLabel == nullptr || ! valueLabel->isVisible() || valueLabel->isBeingEdited())
        return;

    // The label appears on top of this area, which takes the pointer away from it: keep it then.
    const auto overLabel = valueLabel->getParentComponent() == getParentComponent()
                           && valueLabel->getBounds().toFloat().contains (e.position + getPosition().toFloat());
    if (! overLabel)
        valueLabel->setVisible (false);
}
