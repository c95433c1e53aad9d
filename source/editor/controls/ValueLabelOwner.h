#pragma once

class HoverableLabel;

// What the hover widgets need of the window that owns them: fill a value label from its
// control and show it. The editor implements it; tests can stand in for it.
class ValueLabelOwner
{
public:
    virtual ~ValueLabelOwner() = default;
    virtual void showValueLabel (HoverableLabel* label) = 0;
};
