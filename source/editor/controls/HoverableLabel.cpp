/*
 * A value label that shows through its owner when the pointer enters and hides when it leaves
 * unless it is being edited. It paints its own rounded tag and text, keeps that tag visible behind
 * a transparent editor while typing, and on commit parses the typed text into its target slider's
 * value.
 */
#include "HoverableLabel.h"
#include "RangeKnobSlider.h"
#include "ValueLabelOwner.h"
#include "../ValueText.h"

HoverableLabel::HoverableLabel() : juce::Label ({}, {}) {}

void HoverableLabel::setOwner (ValueLabelOwner* newOwner, juce::Slider* newTarget)
{
    owner = newOwner;
    target = newTarget;
}

void HoverableLabel::showSelf()
{
    if (owner != nullptr)
        owner->showValueLabel (this);
}

// Hiding needs an owner, as showing does; without one the label is left as it is.
void HoverableLabel::hideSelf()
{
    if (owner != nullptr && isVisible())
        setVisible (false);
}

void HoverableLabel::mouseEnter (const juce::MouseEvent&)
{
    showSelf();
}

// A label being typed into stays up; editorAboutToBeHidden hides it once editing ends if the
// pointer has gone.
void HoverableLabel::mouseExit (const juce::MouseEvent&)
{
    if (! isBeingEdited())
        hideSelf();
}

void HoverableLabel::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    g.setColour (backgroundColour);
    g.fillRoundedRectangle (area, cornerRadius);
    g.setColour (outlineColour);
    g.drawRoundedRectangle (area, cornerRadius, 1.0f);

    // While editing, the text editor draws the text; drawing it here as well would show it twice.
    if (isBeingEdited())
        return;

    // Disabled labels halve the text alpha; e.g. an opaque colour goes to 0.5, which rounds to 128
    // of 255.
    const auto alpha = isEnabled() ? textColour.getFloatAlpha() : textColour.getFloatAlpha() * 0.5f;
    const auto labelFont = getFont();
    g.setColour (textColour.withAlpha ((juce::uint8) juce::jlimit (0, 255, juce::roundToInt (alpha * 255.0f))));
    g.setFont (labelFont);
    // Allows as many lines as whole font heights fit, at least one; e.g. 20 px high with a 14 px
    // font gives one line.
    g.drawFittedText (getText(), getLocalBounds(), getJustificationType(),
                      juce::jmax (1, (int) ((float) getHeight() / labelFont.getHeight())), getMinimumHorizontalScale());
}

juce::TextEditor* HoverableLabel::createEditorComponent()
{
    auto* textEditor = juce::Label::createEditorComponent();
    textEditor->setColour (juce::TextEditor::backgroundColourId, backgroundColour);
    textEditor->setColour (juce::TextEditor::textColourId, textColour);
    textEditor->setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    textEditor->setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    textEditor->setBorder ({});
    textEditor->setJustification (getJustificationType());
    return textEditor;
}

void HoverableLabel::editorShown (juce::TextEditor* textEditor)
{
    juce::Label::editorShown (textEditor);
    // Keeps the label shown for the whole edit, however the edit was started.
    showSelf();
    if (textEditor == nullptr)
        return;
    // Transparent, so the label's own rounded tag shows through while typing.
    textEditor->setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    textEditor->setColour (juce::TextEditor::textColourId, textColour);
    textEditor->setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    textEditor->setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
}

void HoverableLabel::editorAboutToBeHidden (juce::TextEditor* textEditor)
{
    juce::Label::editorAboutToBeHidden (textEditor);
    // isMouseOver(true) counts children, so a pointer over the label or its editor keeps it shown.
    if (! isMouseOver (true))
        hideSelf();
}

void HoverableLabel::textWasEdited()
{
    if (target == nullptr)
        return;

    // The target's suffix is passed so a typed value may carry or omit the unit the slider shows.
    const auto value = ValueText::parseTyped (getText(), target->getTextValueSuffix());
    if (! value.has_value())
        return; // not a number: the control and its parameter keep their values

    // Synchronous, so the slider's listeners have run before the Range twin is moved below.
    target->setValue (*value, juce::sendNotificationSync);

    // A typed value on a module knob also puts its Range twin there, so the knob stops sweeping.
    if (auto* knob = dynamic_cast<RangeKnobSlider*> (target); knob != nullptr && owner != nullptr)
        knob->moveRangeTo (*value);
}
