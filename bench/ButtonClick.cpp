#include "ButtonClick.h"

bool clickButton (juce::Component& parent, const juce::String& id)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && child->getComponentID() == id)
        {
            if (button->onClick != nullptr)
                button->onClick();
            return true;
        }
        if (clickButton (*child, id))
            return true;
    }
    return false;
}
