#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ValueLabelOwner;

// A control's value label: a rounded white tag that can be clicked to type a new value.
class HoverableLabel : public juce::Label
{
public:
    HoverableLabel();

    void setOwner (ValueLabelOwner* newOwner, juce::Slider* newTarget);
    juce::Slider* getTarget() const noexcept { return target; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    // Sets the target control from the label's (typed) text.
    void textWasEdited() override;

protected:
    juce::TextEditor* createEditorComponent() override;
    void editorShown (juce::TextEditor*) override;
    void editorAboutToBeHidden (juce::TextEditor*) override;

private:
    void showSelf();
    void hideSelf();

    ValueLabelOwner* owner = nullptr;
    juce::Slider* target = nullptr;
    juce::Colour backgroundColour { 0xffffffff };
    juce::Colour textColour { 0xff000000 };
    juce::Colour outlineColour { 0xff000000 };
    float cornerRadius = 4.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HoverableLabel)
};
