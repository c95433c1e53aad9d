/*
 * Drives a RangeKnobSlider inside the editor harness with synthetic mouse events and checks how a
 * main parameter and its Range twin move. The fixture takes the knob of slot 0, bound to
 * gateThreshold and gateThresholdRange, and counts change gestures on both. Each drag can then be
 * checked for one matching begin and end on exactly the parameter it moved. Further tests cover
 * double click, Alt pressed during a drag, a knob bound without a twin, and the Range text in
 * module units.
 */
#include <gtest/gtest.h>
#include "EditorHarness.h"

namespace
{
// Alt is combined with the left button because drag events carry the held button.
const juce::ModifierKeys alt (juce::ModifierKeys::altModifier | juce::ModifierKeys::leftButtonModifier);
const juce::ModifierKeys plain (juce::ModifierKeys::leftButtonModifier);

// Counts change gestures of one parameter.
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    // Registers on construction and unregisters on destruction, so the counter must not outlive
    // the parameter it watches.
    explicit GestureCounter (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~GestureCounter() override { parameter.removeListener (this); }
    void parameterValueChanged (int, float) override {}
    // Each begin or end of a gesture adds one to its own count, so a balanced drag leaves begins
    // equal to ends.
    void parameterGestureChanged (int, bool starting) override { (starting ? begins : ends) += 1; }

    juce::AudioProcessorParameter& parameter;
    int begins = 0, ends = 0;
};

// One drag: press at (x, y0), move through the given y positions, release at the last one.
void drag (RangeKnobSlider& knob, juce::ModifierKeys mods, float y0, std::initializer_list<float> ys)
{
    // x stays at 20 throughout; only vertical movement matters to the knob.
    const juce::Point<float> down (20.0f, y0);
    knob.mouseDown (EditorHarness::mouseEvent (knob, down, mods, down));
    auto last = down;
    for (auto y : ys)
    {
        last = { 20.0f, y };
        knob.mouseDrag (EditorHarness::mouseEvent (knob, last, mods, down, 1, true));
    }
    // The release drops the mouse buttons but keeps the modifiers, at the last drag position.
    knob.mouseUp (EditorHarness::mouseEvent (knob, last, mods.withoutMouseButtons(), down, 1, true));
}
} // namespace

class RangeKnob : public ::testing::Test
{
protected:
    EditorHarness h;
    RangeKnobSlider& knob = h.child<RangeKnobSlider> ("slotKnob0"); // "gateThreshold", -60..0, default -30
    // Declared after h, so the counters are built after the harness and destroyed before it.
    GestureCounter mainGestures { h.parameter ("gateThreshold") };
    GestureCounter rangeGestures { h.parameter ("gateThresholdRange") };
};

TEST_F (RangeKnob, AltDragMovesOnlyTheTwin)
{
    const auto height = (float) knob.getHeight();
    // From -30, one full height up is half of the 60 dB span, which is 30 dB and lands at 0 dB.
    drag (knob, alt, 30.0f, { 30.0f - height * 0.5f, 30.0f - height });

    // A full height up moves the Range by half the range: -30 -> 0; the value stays.
    EXPECT_NEAR (h.getParameter ("gateThresholdRange"), 0.0f, 0.01f);
    EXPECT_NEAR (h.getParameter ("gateThreshold"), -30.0f, 0.01f);
    EXPECT_NEAR (knob.getValue(), -30.0, 0.01);
    // The twin no longer equals the value, so the knob reports them apart.
    EXPECT_FALSE (knob.isRangeOnValue());
    EXPECT_EQ (rangeGestures.begins, 1);
    EXPECT_EQ (rangeGestures.ends, 1);
    // The Alt drag opens a gesture on the twin only.
    EXPECT_EQ (mainGestures.begins, 0);

    // Down past the bottom: the Range stops at the minimum and reads "-inf dB".
    drag (knob, alt, 0.0f, { height, 3.0f * height, 5.0f * height });
    // Five heights down would pass the span several times over, so the twin clamps at -60, the
    // minimum.
    EXPECT_NEAR (h.getParameter ("gateThresholdRange"), -60.0f, 0.01f);
    EXPECT_EQ (h.child<HoverableLabel> ("slotValueLabel0").getText(), "-inf dB");
    EXPECT_EQ (rangeGestures.begins, 2);
    EXPECT_EQ (rangeGestures.ends, 2);
}

TEST_F (RangeKnob, PlainDragCarriesTheTwinUntilAnAltClick)
{
    // A 25 px upward drag, first to 20 and then to 5.
    drag (knob, plain, 30.0f, { 20.0f, 5.0f });
    const auto moved = h.getParameter ("gateThreshold");
    EXPECT_GT (moved, -30.0f);
    // While they are joined, the twin follows the value and gets no gesture of its own.
    EXPECT_NEAR (h.getParameter ("gateThresholdRange"), moved, 0.01f);
    EXPECT_EQ (mainGestures.begins, 1);
    EXPECT_EQ (mainGestures.ends, 1);
    EXPECT_EQ (rangeGestures.begins, 0);
    EXPECT_TRUE (knob.isRangeOnValue());

    // An Alt click without movement parts them; from then on a plain drag moves the value only.
    drag (knob, alt, 30.0f, {});
    // An Alt click with no drag opens no gesture on the twin.
    EXPECT_EQ (rangeGestures.begins, 0);
    drag (knob, plain, 30.0f, { 10.0f });
    EXPECT_GT (h.getParameter ("gateThreshold"), moved);
    // After parting, the twin stays where the first drag left it.
    EXPECT_NEAR (h.getParameter ("gateThresholdRange"), moved, 0.01f);
    EXPECT_EQ (mainGestures.begins, 2);
    EXPECT_EQ (mainGestures.ends, 2);
}

TEST_F (RangeKnob, DoubleClickRestoresBoth)
{
    h.setParameter ("gateThreshold", -10.0f);
    h.setParameter ("gateThresholdRange", -50.0f);
    // Re-binding makes the knob read the parameters again; now that they differ, they are apart.
    knob.setParameterIds ("gateThreshold", "gateThresholdRange");
    EXPECT_FALSE (knob.isRangeOnValue());

    const juce::Point<float> p (20.0f, 20.0f);
    // A click count of 2 is what makes this event a double click.
    knob.mouseDoubleClick (EditorHarness::mouseEvent (knob, p, plain, p, 2));
    // Both return to the default of -30, each through one gesture of its own.
    EXPECT_NEAR (h.getParameter ("gateThreshold"), -30.0f, 0.01f);
    EXPECT_NEAR (h.getParameter ("gateThresholdRange"), -30.0f, 0.01f);
    EXPECT_TRUE (knob.isRangeOnValue());
    EXPECT_EQ (rangeGestures.begins, 1);
    EXPECT_EQ (rangeGestures.ends, 1);
    EXPECT_EQ (mainGestures.begins, 1);
    EXPECT_EQ (mainGestures.ends, 1);
}

TEST_F (RangeKnob, AltPressedMidDragStepsFromThePreviousEvent)
{
    const juce::Point<float> down (20.0f, 30.0f);
    knob.mouseDown (EditorHarness::mouseEvent (knob, down, plain, down));
    // A drag to the pressed position sets the previous event without moving anything.
    knob.mouseDrag (EditorHarness::mouseEvent (knob, { 20.0f, 30.0f }, plain, down, 1, true));
    const auto rangeBefore = h.parameter ("gateThresholdRange").getValue();
    const auto quarter = (float) knob.getHeight() * 0.25f;
    knob.mouseDrag (EditorHarness::mouseEvent (knob, { 20.0f, 30.0f - quarter }, alt, down, 1, true));
    knob.mouseUp (EditorHarness::mouseEvent (knob, { 20.0f, 30.0f - quarter }, {}, down, 1, true));

    // getValue is normalised. A quarter height at the rate of half the range per full height gives
    // 0.125, measured from the previous event and not from the press.
    EXPECT_NEAR (h.parameter ("gateThresholdRange").getValue() - rangeBefore, 0.125f, 0.001f);
    EXPECT_EQ (rangeGestures.begins, 1);
    EXPECT_EQ (rangeGestures.ends, 1);
    // The main parameter may have had a gesture, but it must be closed.
    EXPECT_EQ (mainGestures.begins, mainGestures.ends);
}

TEST_F (RangeKnob, WithoutTwinAltDragLeavesTheTwinAlone)
{
    // An empty twin id leaves the knob with no twin.
    knob.setParameterIds ("gateThreshold", {});
    h.setParameter ("gateThresholdRange", -45.0f);
    drag (knob, alt, 30.0f, { 10.0f });
    drag (knob, plain, 30.0f, { 10.0f });
    // Neither the Alt drag nor the plain drag may touch the unbound twin.
    EXPECT_NEAR (h.getParameter ("gateThresholdRange"), -45.0f, 0.01f);
    EXPECT_EQ (rangeGestures.begins, 0);
    EXPECT_EQ (mainGestures.begins, mainGestures.ends);
}

TEST_F (RangeKnob, RangeReadOutsInModuleUnits)
{
    auto& editor = h.getEditor();
    struct Case
    {
        const char *mainId, *mixId, *suffix;
        float range;
        const char* text;
    };
    // 1500 ms shows as 1.50 s and 2500 Hz as 2.50 kHz. -60 dB is the minimum and reads -inf dB,
    // while -59.5 still shows as a number.
    const Case cases[] { { "delayTime", "delayMix", " ms", 1500.0f, "1.50 s" },
                         { "lopassFreq", "lopassMix", " Hz", 2500.0f, "2.50 kHz" },
                         { "gateThreshold", "gateMix", " dB", -60.0f, "-inf dB" },
                         { "gateThreshold", "gateMix", " dB", -59.5f, "-59.50 dB" } };
    auto& label = h.child<HoverableLabel> ("slotValueLabel0");
    for (const auto& c : cases)
    {
        editor.bindSlot (0, { c.mainId, c.mixId, c.suffix });
        // The twin's id is the main id with Range appended.
        h.setParameter (juce::String (c.mainId) + "Range", c.range);
        // The label is hidden first, so that seeing it visible proves showRangeText shows it.
        label.setVisible (false);
        knob.showRangeText();
        EXPECT_TRUE (label.isVisible());
        EXPECT_EQ (label.getText(), juce::String (c.text)) << c.mainId;
    }
}
