/*
 * Tests the editor's preset bar on a window that is added to the desktop and made visible. Its
 * file chooser and link opener are replaced, so each test can keep the chooser's completion
 * callback and record every link opened. Tests cover stepping through factory presets until one
 * changes the page, the main menu's reset and manual items, a refused load shown on the status
 * line until it times out, menu results ignored while the window is hidden, and dialogs closed
 * along with the window. runPendingMessages drains queued work before each check that depends on
 * it.
 */
#include <gtest/gtest.h>
#include "EditorHarness.h"
#include "MessageLoop.h"
#include "editor/ModuleSlotTable.h"

namespace
{
// The window on the desktop, so that it is showing, with dialogs answered by the test.
struct ShownWindow : EditorHarness
{
    ShownWindow()
    {
        getEditor().addToDesktop (0);
        getEditor().setVisible (true);
        // No real dialog opens: the completion is stored in answer, and a test calls it with a
        // file to act as the user's pick.
        getEditor().getPresetBar().launchChooser = [this] (juce::FileChooser&, const PresetBar::ChooserRequest&, PresetBar::ChooserDone done) {
            answer = std::move (done);
        };
        // Each URL the bar would open is appended to links, so the manual item can be counted
        // without leaving the test.
        getEditor().getPresetBar().openLink = [this] (const juce::URL& url) { links.add (url.toString (false)); };
    }

    // Undoes the constructor's addToDesktop before the harness is torn down.
    ~ShownWindow() { getEditor().removeFromDesktop(); }

    // Reads the parameter id a slot knob is bound to now, to compare against a page's ModuleSlots
    // row.
    juce::String boundId (int slot) { return child<RangeKnobSlider> ("slotKnob" + juce::String (slot)).getParamId(); }

    PresetBar::ChooserDone answer;
    juce::StringArray links;
};
} // namespace

TEST (EditorPresetBar, PresetChangeMovesTheSlotsToItsPage)
{
    ShownWindow w;
    auto& box = w.child<juce::ComboBox> ("presetBox");
    // 251 entries while the text starts as Default; the loop below tries at most 250 ids counted
    // up from firstFactoryPresetId.
    EXPECT_EQ (box.getNumItems(), 251);
    EXPECT_EQ (box.getText(), "Default");

    int page = 1;
    // Stops at the first preset whose pageNum is not 1; if none is found, the assert below fails.
    for (int index = 0; index < 250 && page == 1; ++index)
    {
        box.setSelectedId (PresetBar::firstFactoryPresetId + index, juce::sendNotificationSync);
        page = juce::roundToInt (w.getParameter ("pageNum"));
    }
    ASSERT_NE (page, 1);
    // The slot knobs are rebound through queued messages, so they are drained before slots 0 to 2
    // are checked against that page's row.
    runPendingMessages();
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ (w.boundId (k), ModuleSlots::row (page, k).mainId);
}

TEST (EditorPresetBar, ResetFromTheMenu)
{
    ShownWindow w;
    // Leaves Default first, so the reset below has a preset index, a page and stutter settings to
    // undo.
    w.child<juce::TextButton> ("nextPresetButton").onClick();
    w.setParameter ("pageNum", 6.0f);
    w.setParameter ("stutterSync", 0.0f);
    w.setParameter ("stutterTimeBpm", 3.0f);
    runPendingMessages();

    w.getEditor().getPresetBar().handleMainMenuResult (PresetBar::resetItem);
    runPendingMessages();
    w.getEditor().timerCallback(); // the time knobs follow their sync at the window's next tick
    EXPECT_EQ (w.getParameter ("pageNum"), 1.0f);
    // -1 is the index that goes with the box showing Default again.
    EXPECT_EQ (w.getParameter ("currentPresetIndex"), -1.0f);
    EXPECT_EQ (w.boundId (0), "gateThreshold");
    EXPECT_EQ (w.child<juce::ComboBox> ("presetBox").getText(), "Default");
    EXPECT_EQ (w.child<juce::Label> ("stutterTimeBpmLabel").getText(), "1/8 D");
    EXPECT_TRUE (w.child<juce::Slider> ("stutterTimeBpmKnob").isVisible());

    w.getEditor().getPresetBar().handleMainMenuResult (PresetBar::manualItem);
    EXPECT_EQ (w.links.size(), 1);
}

// A file that does not load says so on the status line, long enough to be read, then goes.
TEST (EditorPresetBar, RefusedLoadSaysSoOnTheStatusLine)
{
    ShownWindow w;
    // A Uuid-named temp folder keeps runs from colliding; the whole folder is deleted once the
    // load has run.
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("trellion-" + juce::Uuid().toString()).getChildFile ("Broken Kit.trlp");
    ASSERT_TRUE (file.create());
    // An empty PRESET element, which the load refuses as "not a preset".
    file.replaceWithText ("<PRESET/>");

    w.getEditor().getPresetBar().openLoadPresetChooser();
    // openLoadPresetChooser must have gone through launchChooser, otherwise there is no completion
    // to call.
    ASSERT_TRUE (w.answer != nullptr);
    w.answer (file);
    runPendingMessages();
    file.getParentDirectory().deleteRecursively();

    auto& status = w.child<juce::Label> ("statusLabel");
    EXPECT_TRUE (status.isVisible());
    EXPECT_EQ (status.getText(), "Could not load \"Broken Kit.trlp\": not a preset");
    EXPECT_EQ (w.child<juce::ComboBox> ("presetBox").getText(), "Default");
    w.getEditor().setSize (800, 600);
    w.writePng (w.render(), "editor_refused_load_message");

    // Longer than the freeze message; the window's own timer may tick in between as well.
    for (int tick = 0; tick < FreezeStatus::messageTicks * 2; ++tick)
        w.getEditor().timerCallback();
    EXPECT_TRUE (status.isVisible());
    // Starts at the count the first loop ended on, so the two loops together run exactly
    // noticeTicks ticks.
    for (int tick = FreezeStatus::messageTicks * 2; tick < FreezeStatus::noticeTicks; ++tick)
        w.getEditor().timerCallback();
    EXPECT_FALSE (status.isVisible());
}

TEST (EditorPresetBar, HiddenWindowIgnoresMenuResults)
{
    ShownWindow w;
    w.setParameter ("gateThreshold", -12.0f);
    // While hidden, the reset result is dropped, so gateThreshold keeps -12.
    w.getEditor().setVisible (false);
    w.getEditor().getPresetBar().handleMainMenuResult (PresetBar::resetItem);
    runPendingMessages();
    EXPECT_FLOAT_EQ (w.getParameter ("gateThreshold"), -12.0f);
}

// Closing the window with a dialog open, or with a dialog's result on its way, does nothing.
TEST (EditorPresetBar, ClosingTheWindowCancelsItsDialogs)
{
    {
        // The load's result is handed over and the window is destroyed before the queued messages
        // run; the runPendingMessages after the block then runs them with the window gone.
        ShownWindow w;
        w.getEditor().getPresetBar().openLoadPresetChooser();
        ASSERT_TRUE (w.answer != nullptr);
        w.answer (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("absent.trlp"));
    }
    runPendingMessages();

    {
        EditorHarness h; // the real dialog, closed with the window
        h.getEditor().addToDesktop (0);
        h.getEditor().setVisible (true);
        h.getEditor().getPresetBar().openSavePresetChooser();
        // The save dialog counts as open here; leaving the block destroys the window with the
        // dialog still up.
        EXPECT_NE (h.getEditor().getPresetBar().getOpenChooser(), nullptr);
        runPendingMessages();
    }
    runPendingMessages();
}
