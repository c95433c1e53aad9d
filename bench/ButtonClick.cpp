/*
 * Searches a component tree depth first for a button by component ID, and clicks it by calling its
 * handler directly, with no mouse events.
 */
#include "ButtonClick.h"

juce::Button* findButton (juce::Component& parent, const juce::String& id)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && child->getComponentID() == id)
            return button;
        // Descends into every child, buttons included, so the first match in child order wins.
        if (auto* found = findButton (*child, id))
            return found;
    }
    return nullptr;
}

bool clickButton (juce::Component& parent, const juce::String& id)
{
    auto* button = findButton (parent, id);
    if (button != nullptr && button->onClick != nullptr)
        button->onClick();
    return button != nullptr;
}
