/*
 * Drives the editor's hover labels, typed value entry and popup hosting without a real pointer.
 * The tests call mouse handlers and editor methods directly on an EditorHarness. Each test looks
 * up children by component ID, feeds them synthetic events built by EditorHarness::mouseEvent, and
 * checks three things: label visibility, the formatting of label text, and parameter values read
 * back through the harness. The constants below are pointer states: no button or the left button
 * held, and a point inside or outside the control.
 */
#include <gtest/gtest.h>
#include "EditorHarness.h"
#include <cmath>
#include "editor/controls/PopupBlocker.h"

namespace
{
const juce::ModifierKeys noButtons;
const juce::ModifierKeys leftButton (juce::ModifierKeys::leftButtonModifier);
const juce::Point<float> inside (10.0f, 4.0f);
// Negative x puts this point to the left of the control, in the control's own coordinates.
const juce::Point<float> outside (-40.0f, 4.0f);
} // namespace

TEST (HoverWidgets, SliderShowsAndHidesItsLabel)
{
    EditorHarness h;
    auto& slider = h.child<HoverableSlider> ("inputSlider");
    auto& label = h.child<HoverableLabel> ("inputValueLabel");
    EXPECT_FALSE (label.isVisible());

    slider.mouseEnter (EditorHarness::mouseEvent (slider, inside, noButtons, inside));
    EXPECT_TRUE (label.isVisible());
    // The input slider's default shows two decimals and its unit.
    EXPECT_EQ (label.getText(), "0.00 dB");
    slider.mouseExit (EditorHarness::mouseEvent (slider, outside, noButtons, inside));
    EXPECT_FALSE (label.isVisible());

    // A drag that leaves the slider keeps the label; releasing outside hides it.
    slider.mouseDown (EditorHarness::mouseEvent (slider, inside, leftButton, inside));
    EXPECT_TRUE (label.isVisible());
    // An exit with the left button held, as during a drag, must leave the label showing.
    slider.mouseExit (EditorHarness::mouseEvent (slider, outside, leftButton, inside, 1, true));
    EXPECT_TRUE (label.isVisible());
    // Releasing outside ends the drag, and only then does the label hide.
    slider.mouseUp (EditorHarness::mouseEvent (slider, outside, noButtons, inside, 1, true));
    EXPECT_FALSE (label.isVisible());

    // Releasing over the slider keeps it.
    slider.mouseDown (EditorHarness::mouseEvent (slider, inside, leftButton, inside));
    slider.mouseUp (EditorHarness::mouseEvent (slider, inside, noButtons, inside));
    EXPECT_TRUE (label.isVisible());
}

TEST (HoverWidgets, VisibleLabelKeepsItsText)
{
    EditorHarness h;
    auto& label = h.child<HoverableLabel> ("mixValueLabel");
    h.getEditor().showValueLabel (&label);
    EXPECT_EQ (label.getText(), "100.00 %");
    label.setText ("typed", juce::dontSendNotification);
    // The label is already visible, so this second call must keep the text typed into it rather
    // than refill it.
    h.getEditor().showValueLabel (&label);
    EXPECT_EQ (label.getText(), "typed");
    // A null label must be ignored without any effect.
    h.getEditor().showValueLabel (nullptr); // ignored
}

TEST (HoverWidgets, HoverAreaShowsLabelAndKeepsItWhilePointerIsOnIt)
{
    EditorHarness h;
    auto& label = h.child<HoverableLabel> ("slotValueLabel1");
    LabelHoverArea* area = nullptr;
    // Several LabelHoverArea children may exist; the first one whose bounds equal the label's is
    // kept, because the area == nullptr check stops later matches from replacing it.
    for (auto* c : h.getEditor().getChildren())
        if (auto* a = dynamic_cast<LabelHoverArea*> (c); a != nullptr && a->getBounds() == label.getBounds() && area == nullptr)
            area = a;
    ASSERT_NE (area, nullptr);

    area->mouseEnter (EditorHarness::mouseEvent (*area, { 5.0f, 5.0f }, noButtons, { 5.0f, 5.0f }));
    EXPECT_TRUE (label.isVisible());
    area->mouseExit (EditorHarness::mouseEvent (*area, { 5.0f, 5.0f }, noButtons, { 5.0f, 5.0f }));
    // An exit at (5, 5) is still over the label that now covers the area, so it stays shown; an
    // exit at y = -30, above the area, hides it.
    EXPECT_TRUE (label.isVisible()); // the pointer is over the label that now covers the area
    area->mouseExit (EditorHarness::mouseEvent (*area, { 5.0f, -30.0f }, noButtons, { 5.0f, 5.0f }));
    EXPECT_FALSE (label.isVisible());

    h.getEditor().showValueLabel (&label);
    // The label itself also hides when the pointer leaves it.
    label.mouseExit (EditorHarness::mouseEvent (label, { 5.0f, -30.0f }, noButtons, { 5.0f, 5.0f }));
    EXPECT_FALSE (label.isVisible());
}

TEST (HoverWidgets, DbBottomReadsMinusInfinityByRule)
{
    EditorHarness h;
    auto& editor = h.getEditor();
    auto& gate = h.child<RangeKnobSlider> ("slotKnob0");
    auto& gateLabel = h.child<HoverableLabel> ("slotValueLabel0");

    h.setParameter ("gateThreshold", -60.0f);
    editor.showValueLabel (&gateLabel);
    // The gate's minimum, set through the parameter, reads -inf; moving the knob to exactly -60
    // reads -60.00 dB, and -59.99 keeps its digits.
    EXPECT_EQ (gateLabel.getText(), "-inf dB");
    gate.setValue (-50.0, juce::sendNotificationSync);
    EXPECT_EQ (gateLabel.getText(), "-50.00 dB");
    gate.setValue (-60.0, juce::sendNotificationSync);
    EXPECT_EQ (gateLabel.getText(), "-60.00 dB");
    gate.setValue (-59.99, juce::sendNotificationSync);
    EXPECT_EQ (gateLabel.getText(), "-59.99 dB");

    auto& sidechainLabel = h.child<HoverableLabel> ("slotValueLabel1");
    h.setParameter ("sidechainVol", -60.1f);
    editor.showValueLabel (&sidechainLabel);
    // At -60.1 the sidechain label reads -inf both when shown from the parameter and after the
    // knob moves there.
    EXPECT_EQ (sidechainLabel.getText(), "-inf dB");
    h.child<RangeKnobSlider> ("slotKnob1").setValue (-30.0, juce::sendNotificationSync);
    h.child<RangeKnobSlider> ("slotKnob1").setValue (-60.1, juce::sendNotificationSync);
    EXPECT_EQ (sidechainLabel.getText(), "-inf dB");
}

TEST (HoverWidgets, SlotLabelsFollowTheModuleUnit)
{
    EditorHarness h;
    auto& editor = h.getEditor();
    struct Case
    {
        const char *mainId, *mixId, *suffix;
        float value;
        const char* text;
    };
    // Each case expects unit scaling: 8000 Hz reads 8.00 kHz, 999 stays in Hz, 2000 ms reads 2.00
    // s, and an empty suffix gives a bare number.
    const Case cases[] { { "lopassFreq", "lopassMix", " Hz", 8000.0f, "8.00 kHz" },
                         { "lopassFreq", "lopassMix", " Hz", 999.0f, "999.00 Hz" },
                         { "delayTime", "delayMix", " ms", 250.0f, "250.00 ms" },
                         { "delayTime", "delayMix", " ms", 2000.0f, "2.00 s" },
                         { "reverbTail", "reverbMix", " s", 2.0f, "2.00 s" },
                         { "bitcrusherBit", "bitcrusherMix", "", 16.0f, "16.00" } };
    auto& label = h.child<HoverableLabel> ("slotValueLabel2");
    for (const auto& c : cases)
    {
        h.setParameter (c.mainId, c.value);
        editor.bindSlot (2, { c.mainId, c.mixId, c.suffix });
        // Hiding first makes showValueLabel refill the text, since a label that is already visible
        // keeps what it holds.
        label.setVisible (false);
        editor.showValueLabel (&label);
        EXPECT_EQ (label.getText(), juce::String (c.text)) << c.mainId;
    }
    auto& mixLabel = h.child<HoverableLabel> ("slotMixValueLabel2");
    h.setParameter ("bitcrusherMix", 100.0f);
    editor.showValueLabel (&mixLabel);
    EXPECT_EQ (mixLabel.getText(), "100.00 %");
}

TEST (HoverWidgets, TypedEntrySetsControlAndRangeTwin)
{
    EditorHarness h;
    auto& editor = h.getEditor();
    struct Case
    {
        int slot;
        const char *mainId, *mixId, *suffix, *typed;
        float expected;
    };
    // Typed text must set both the module parameter and its ID plus "Range" twin: "2 kHz" becomes
    // 2000, "1.5 s" becomes 1500 ms, "-inf" in either case goes to that parameter's bottom of -60
    // or -60.1, and letters read as 0.
    const Case cases[] {
        { 0, "lopassFreq", "lopassMix", " Hz", "2 kHz", 2000.0f },
        { 1, "delayTime", "delayMix", " ms", "1.5 s", 1500.0f },
        { 2, "reverbTail", "reverbMix", " s", "2.00 s", 2.0f },
        { 0, "gateThreshold", "gateMix", " dB", "-inf", -60.0f },
        { 1, "sidechainVol", "sidechainMix", " dB", "-INF DB", -60.1f },
        { 2, "fadeVol", "fadeMix", " dB", "letters", 0.0f }, // no number reads 0
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        editor.bindSlot (c.slot, { c.mainId, c.mixId, c.suffix });
        auto& label = h.child<HoverableLabel> ("slotValueLabel" + juce::String (c.slot));
        label.setText (c.typed, juce::dontSendNotification);
        // Applies the text that was just set without notification, as an edit of the label.
        label.textWasEdited();
        EXPECT_NEAR (h.getParameter (c.mainId), c.expected, 0.02f);
        EXPECT_NEAR (h.getParameter (juce::String (c.mainId) + "Range"), c.expected, 0.02f);
    }

    // The global sliders set only themselves; "-inf" on a percentage goes to its minimum.
    auto& mixLabel = h.child<HoverableLabel> ("mixValueLabel");
    mixLabel.setText ("-inf", juce::dontSendNotification);
    mixLabel.textWasEdited();
    // On the mix percentage, -inf lands on 0, its minimum.
    EXPECT_FLOAT_EQ (h.getParameter ("mix"), 0.0f);
    mixLabel.setText ("50 %", juce::dontSendNotification);
    mixLabel.textWasEdited();
    EXPECT_NEAR (h.getParameter ("mix"), 50.0f, 0.01f);

    auto& inputLabel = h.child<HoverableLabel> ("inputValueLabel");
    inputLabel.setText ("-12.5 dB", juce::dontSendNotification);
    inputLabel.textWasEdited();
    EXPECT_NEAR (h.getParameter ("input"), -12.5f, 0.01f);

    // Not a number: nothing changes.
    for (auto* text : { "nan", "NaN dB" })
    {
        inputLabel.setText (text, juce::dontSendNotification);
        inputLabel.textWasEdited();
        // Both NaN spellings must leave input at the -12.5 set just above.
        EXPECT_NEAR (h.getParameter ("input"), -12.5f, 0.01f);
    }
    editor.bindSlot (0, { "gateThreshold", "gateMix", " dB" });
    h.setParameter ("gateThreshold", -20.0f);
    auto& gateLabel = h.child<HoverableLabel> ("slotValueLabel0");
    gateLabel.setText ("nan", juce::dontSendNotification);
    gateLabel.textWasEdited();
    // A NaN typed into a slot keeps the earlier -20, and its Range twin must stay finite.
    EXPECT_NEAR (h.getParameter ("gateThreshold"), -20.0f, 0.01f);
    EXPECT_TRUE (std::isfinite (h.getParameter ("gateThresholdRange")));
}

TEST (HoverWidgets, PopupHostingHidesAndRestoresMainControls)
{
    EditorHarness h;
    auto& editor = h.getEditor();
    editor.setSize (1000, 600);
    juce::Component popup;
    PopupBlocker blocker;
    popup.addAndMakeVisible (blocker);
    // hostPopup must add the popup hidden and sized to the editor's whole area.
    editor.hostPopup (popup);
    EXPECT_FALSE (popup.isVisible());
    EXPECT_EQ (popup.getBounds(), editor.getLocalBounds());

    auto& label = h.child<HoverableLabel> ("slotValueLabel0");
    editor.showValueLabel (&label);
    editor.hideMainControls();
    editor.openPopupOverEditor (popup);
    EXPECT_EQ (popup.getBounds(), editor.getLocalBounds());
    EXPECT_TRUE (popup.isVisible());
    // Above every control; only the window's always-on-top resize corner may lie higher.
    const auto popupIndex = editor.getIndexOfChildComponent (&popup);
    for (auto* c : editor.getChildren())
    {
        if (c != &popup && ! c->isAlwaysOnTop())
        {
            EXPECT_LT (editor.getIndexOfChildComponent (c), popupIndex);
        }
    }

    const char* mainControls[] { "inputSlider", "mixSlider", "outputSlider", "slotKnob0", "slotMixKnob0", "slotKnob2",
                                 "slotMixKnob2", "aiGenButton" };
    for (auto* id : mainControls)
        EXPECT_FALSE (h.child<juce::Component> (id).isVisible()) << id;
    EXPECT_FALSE (label.isVisible());

    // The hosted popup must take on the new 1200 by 900 size.
    editor.setSize (1200, 900); // a hosted popup follows the window
    EXPECT_EQ (popup.getBounds(), editor.getLocalBounds());
    popup.setVisible (false);
    editor.showMainControls();
    for (auto* id : mainControls)
        EXPECT_TRUE (h.child<juce::Component> (id).isVisible()) << id;
    // showMainControls brings back the controls but must leave every value label hidden.
    for (auto* id : { "inputValueLabel", "mixValueLabel", "slotValueLabel0", "slotMixValueLabel2" })
        EXPECT_FALSE (h.child<juce::Component> (id).isVisible()) << id;

    editor.removeChildComponent (&popup);
}
