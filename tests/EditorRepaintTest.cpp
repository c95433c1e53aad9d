#include <gtest/gtest.h>
#include "EditorWindow.h"
#include "RepaintRecorder.h"
#include "editor/DesignScale.h"

// What the window asks to have redrawn, recorded on its way to the screen: the window's timers
// feed it every 16 ms, but only what changed may be repainted.
namespace
{
using Bar = ProgressIndicator::Bar;

// A window at an off-centre size, transport stopped, whose meters have settled on a steady sine
// and which has been painted once, as on screen.
struct SettledWindow : EditorWindow
{
    SettledWindow()
    {
        getEditor().setSize (1000, 600); // scale 1, design area 100 pixels in
        playHead.playing = false;
        processSine (0.3f);
        tickAllTimers (40); // the peak hold runs out; the peak sits on the level
        (void) render();
    }

    juce::Rectangle<int> bounds (const juce::String& id) { return getEditor().findChildWithID (id)->getBounds(); }

    // A bar's drawn extent in the window, as the overlay places it.
    juce::Rectangle<int> barExtent (Bar bar, float progress)
    {
        const DesignScale d (getEditor().getWidth(), getEditor().getHeight());
        return (ProgressIndicator::barArea (bar, progress, d.getScale()) + d.getDesignArea().getPosition().toFloat())
            .getSmallestIntegerContainer();
    }
};
} // namespace

TEST (EditorRepaint, StillWindowRepaintsNothingTickAfterTick)
{
    SettledWindow w;
    w.processSine (0.3f, (juce::int64) (45.0 * 48000.0)); // the same level again, with a play position
    w.child<juce::TextButton> ("freezeButton").onClick();  // a status message counting down
    ASSERT_TRUE (w.child<juce::Label> ("statusLabel").isVisible());

    RepaintRecorder recorder (w.getEditor());
    w.tickAllTimers (FreezeStatus::messageTicks - 1);
    EXPECT_TRUE (recorder.isEmpty()) << recorder.describe();

    w.tickAllTimers(); // the message goes: only its line is redrawn
    EXPECT_TRUE (recorder.covers (w.bounds ("statusLabel"))) << recorder.describe();

    recorder.clear();
    w.tickAllTimers (300);
    EXPECT_TRUE (recorder.isEmpty()) << recorder.describe();
}

TEST (EditorRepaint, MovingProgressRepaintsOnlyTheMovedExtentsOfTheBars)
{
    SettledWindow w;
    auto& engine = w.getProcessor().engine;
    RepaintRecorder recorder (w.getEditor());

    const auto stutter0 = engine.getStutterProgress();
    const auto refresh0 = engine.getRefreshProgress();
    w.playFor (0.05);
    w.tickAllTimers();
    const auto stutter1 = engine.getStutterProgress();
    const auto refresh1 = engine.getRefreshProgress();
    ASSERT_NE (stutter0, stutter1);
    ASSERT_NE (refresh0, refresh1);

    juce::RectangleList<int> expected;
    expected.add (w.barExtent (Bar::stutter, juce::jmax (stutter0, stutter1)));
    expected.add (w.barExtent (Bar::refresh, juce::jmax (refresh0, refresh1)));
    EXPECT_TRUE (recorder.covers (expected)) << recorder.describe();

    recorder.clear(); // the transport stops where it is
    w.tickAllTimers (10);
    EXPECT_TRUE (recorder.isEmpty()) << recorder.describe();
}

TEST (EditorRepaint, NewLevelRepaintsOnlyItsMeters)
{
    SettledWindow w;
    RepaintRecorder recorder (w.getEditor());

    w.processStereo (0.9f, 0.3f); // louder on the left only
    w.tickAllTimers();
    juce::RectangleList<int> left;
    left.add (w.bounds ("inputMeter0"));
    left.add (w.bounds ("outputMeter0"));
    EXPECT_TRUE (recorder.covers (left)) << recorder.describe();

    // A level that stays within its segment draws the same meter.
    recorder.clear();
    w.processStereo (0.9f, 0.301f);
    w.tickAllTimers();
    EXPECT_TRUE (recorder.isEmpty()) << recorder.describe();
}

TEST (EditorRepaint, HostChangesRepaintOnlyTheControlsShowingThem)
{
    const struct { const char* parameter; float value; std::vector<const char*> shownBy; } cases[] = {
        { "gateThresholdRange", -12.0f, { "slotKnob0" } },  // only the knob's Range arc shows it
        { "fadeMixRange", 80.0f, { "slotMixKnob2" } },
        { "stutterTimeBpm", 10.0f, { "stutterTimeBpmKnob", "stutterTimeBpmLabel" } },
        { "mix", 40.0f, { "mixSlider" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.parameter);
        SettledWindow w;
        RepaintRecorder recorder (w.getEditor());
        w.setParameter (c.parameter, c.value);
        w.tickAllTimers();

        juce::RectangleList<int> expected;
        for (auto* id : c.shownBy)
            expected.add (w.bounds (id));
        EXPECT_TRUE (recorder.covers (expected)) << recorder.describe();
    }
}

TEST (EditorRepaint, WholeWindowOnlyWhenItsPictureChanges)
{
    SettledWindow w;
    auto& editor = w.getEditor();
    juce::Component popup;
    editor.hostPopup (popup);

    const std::pair<const char*, std::function<void()>> changes[] {
        { "host page", [&] { w.setParameter ("pageNum", 3.0f); w.tickAllTimers(); } },
        { "page arrow", [&] { w.child<juce::TextButton> ("pageButton1").onClick(); } },
        { "resize", [&] { editor.setSize (1200, 900); } },
        { "popup shown", [&] { editor.hideMainControls(); editor.openPopupOverEditor (popup); } },
        { "popup hidden", [&] { popup.setVisible (false); editor.showMainControls(); } },
    };
    for (const auto& [name, change] : changes)
    {
        SCOPED_TRACE (name);
        RepaintRecorder recorder (editor);
        change();
        EXPECT_TRUE (recorder.covers (editor.getLocalBounds())) << recorder.describe();
    }
}
