/*
 * Tests the stutter and refresh time controls built on the processor's parameter tree: the text
 * for free times and division values, and how Sync picks which knob and label show. A parameter
 * change reaches the view only when handlePendingChanges runs, whether it comes from a click, the
 * host or another thread. The tests call it where the editor's timer would, and it returns whether
 * anything was pending. setAllVisible hides everything, and on showing it brings back only the
 * knob that Sync chose.
 */
#include <gtest/gtest.h>
#include <limits>
#include <thread>
#include "editor/TimeControls.h"
#include "parameters/ParamIDs.h"
#include "processor/PLTrellionAudioProcessor.h"

namespace
{
// Writes a value in the parameter's own unit through the host-notifying path, as automation would.
void setRaw (juce::AudioProcessorValueTreeState& tree, const juce::String& id, float value)
{
    auto* p = tree.getParameter (id);
    p->setValueNotifyingHost (p->convertTo0to1 (value));
}
} // namespace

TEST (TimeControls, FreeTimeText)
{
    // Below 1000 ms the text is whole milliseconds; from 1000 ms on it is seconds with two
    // decimals, so 1500 gives 1.50 s.
    const struct { float ms; const char* text; } cases[] = {
        { 5.0f, "5 ms" }, { 375.0f, "375 ms" }, { 999.0f, "999 ms" }, { 1000.0f, "1.00 s" },
        { 1500.0f, "1.50 s" }, { 10000.0f, "10.00 s" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (TimeControls::freeTimeText (c.ms), c.text) << c.ms;
}

TEST (TimeControls, DivisionNames)
{
    // Division values drop their fraction, so 14.9 reads as 14 and names 1/8 D. Values past 22
    // name 2 BARS, and negatives and NaN name the shortest, 1/128 T.
    const struct { float value; const char* name; } cases[] = {
        { 0.0f, "1/128 T" }, { 14.0f, "1/8 D" }, { 14.9f, "1/8 D" }, { 16.0f, "1/4" }, { 21.0f, "1 BAR" },
        { 22.0f, "2 BARS" }, { 40.0f, "2 BARS" }, { -3.0f, "1/128 T" },
        { std::numeric_limits<float>::quiet_NaN(), "1/128 T" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (TimeControls::divisionName (c.value), c.name) << c.value;
}

TEST (TimeControls, FreshInstanceShowsSyncedDivisions)
{
    PLTrellionAudioProcessor processor;
    TimeControls controls (processor.parameters);
    controls.attach();

    const struct { TimeControls::Side side; const char* division; const char* free; } cases[] = {
        { TimeControls::stutter, "1/8 D", "375 ms" }, { TimeControls::refresh, "1/4", "500 ms" },
    };
    for (const auto& c : cases)
    {
        auto& g = controls.get (c.side);
        EXPECT_TRUE (g.bpmKnob.isVisible());
        EXPECT_TRUE (g.bpmLabel.isVisible());
        EXPECT_FALSE (g.freeKnob.isVisible());
        EXPECT_FALSE (g.freeLabel.isVisible());
        EXPECT_TRUE (g.syncButton.getToggleState());
        EXPECT_EQ (g.bpmLabel.getText(), c.division);
        // The free label already holds its text while it is hidden.
        EXPECT_EQ (g.freeLabel.getText(), c.free);
        EXPECT_EQ (g.freeKnob.getTextValueSuffix(), " ms");
        // The division knob ends at step 22, the 2 BARS of the table above.
        EXPECT_EQ (g.bpmKnob.getMaximum(), 22.0);
    }
}

TEST (TimeControls, SyncToggleSwitchesBetweenFreeAndDivisionKnobs)
{
    PLTrellionAudioProcessor processor;
    TimeControls controls (processor.parameters);
    controls.attach();
    auto& stutter = controls.get (TimeControls::stutter);
    auto& refresh = controls.get (TimeControls::refresh);

    stutter.syncButton.setToggleState (false, juce::sendNotificationSync); // as a click does
    EXPECT_LT (processor.parameters.getRawParameterValue (ParamIDs::stutterSync)->load(), 0.5f);
    EXPECT_TRUE (stutter.bpmKnob.isVisible()); // not before the timer runs
    // The click changed the parameter at once, but the knobs swap only here. The first call
    // reports work done; the second call below finds none.
    EXPECT_TRUE (controls.handlePendingChanges());
    EXPECT_TRUE (stutter.freeKnob.isVisible());
    EXPECT_TRUE (stutter.freeLabel.isVisible());
    EXPECT_FALSE (stutter.bpmKnob.isVisible());
    EXPECT_FALSE (stutter.bpmLabel.isVisible());
    EXPECT_TRUE (refresh.bpmKnob.isVisible());
    EXPECT_FALSE (controls.handlePendingChanges());

    setRaw (processor.parameters, ParamIDs::refreshSync, 0.0f); // from the host
    controls.handlePendingChanges();
    EXPECT_TRUE (refresh.freeKnob.isVisible());
    EXPECT_FALSE (refresh.bpmKnob.isVisible());

    // Hiding covers the sync buttons too. Showing again brings back only the free knob, because
    // Sync is off.
    controls.setAllVisible (false);
    EXPECT_FALSE (refresh.freeKnob.isVisible());
    EXPECT_FALSE (refresh.syncButton.isVisible());
    controls.setAllVisible (true);
    EXPECT_TRUE (refresh.freeKnob.isVisible());
    EXPECT_FALSE (refresh.bpmKnob.isVisible());
    EXPECT_TRUE (refresh.syncButton.isVisible());
}

// A sync change that arrives while a popup has the controls hidden (a preset, the AI
// generator) shows no knob beneath the popup; the knob it chose shows when the popup closes.
TEST (TimeControls, SyncChangeUnderAPopupWaitsUntilShown)
{
    PLTrellionAudioProcessor processor;
    TimeControls controls (processor.parameters);
    controls.attach();
    auto& stutter = controls.get (TimeControls::stutter);
    controls.setAllVisible (false);

    setRaw (processor.parameters, ParamIDs::stutterSync, 0.0f);
    // The change is consumed and reported although nothing becomes visible; the chosen knob is
    // kept for when the controls are shown.
    EXPECT_TRUE (controls.handlePendingChanges());
    for (auto* c : { (juce::Component*) &stutter.freeKnob, (juce::Component*) &stutter.freeLabel, (juce::Component*) &stutter.bpmKnob,
                     (juce::Component*) &stutter.bpmLabel })
        EXPECT_FALSE (c->isVisible());

    controls.setAllVisible (true);
    EXPECT_TRUE (stutter.freeKnob.isVisible());
    EXPECT_FALSE (stutter.bpmKnob.isVisible());
}

TEST (TimeControls, ChangesFromAnotherThreadRenewBothReadoutsOnTheTimer)
{
    PLTrellionAudioProcessor processor;
    TimeControls controls (processor.parameters);
    controls.attach();

    // Both writes happen off the message thread, one on each side: a division for refresh and a
    // free time for stutter.
    std::thread automation ([&] {
        setRaw (processor.parameters, ParamIDs::refreshTimeBpm, 21.0f);
        setRaw (processor.parameters, ParamIDs::stutterTimeFree, 1500.0f);
    });
    automation.join();

    EXPECT_EQ (controls.get (TimeControls::refresh).bpmLabel.getText(), "1/4"); // nothing touched off the message thread
    EXPECT_TRUE (controls.handlePendingChanges());
    EXPECT_EQ (controls.get (TimeControls::refresh).bpmLabel.getText(), "1 BAR");
    EXPECT_EQ (controls.get (TimeControls::stutter).freeLabel.getText(), "1.50 s"); // hidden, renewed all the same
}
