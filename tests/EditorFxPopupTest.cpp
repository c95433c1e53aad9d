#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <thread>
#include "BackgroundLoad.h"
#include "EditorHarness.h"
#include "MessageLoop.h"
#include "editor/FxModulePopup.h"
#include "editor/FxPopupLayout.h"
#include "editor/ModuleControlLists.h"
#include "editor/controls/PopupCheckbox.h"
#include "editor/controls/PopupDropdownLookAndFeel.h"
#include "editor/controls/PopupRangeSlider.h"
#include "editor/controls/PopupValueLabel.h"
#include "engine/modules/EffectModuleId.h"

namespace
{
using R = juce::Rectangle<int>;
const juce::ModifierKeys alt (juce::ModifierKeys::altModifier | juce::ModifierKeys::leftButtonModifier);
const juce::ModifierKeys plain (juce::ModifierKeys::leftButtonModifier);

// Counts writes and change gestures of one parameter.
struct WriteCounter : juce::AudioProcessorParameter::Listener
{
    explicit WriteCounter (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~WriteCounter() override { parameter.removeListener (this); }
    void parameterValueChanged (int, float) override { ++writes; }
    void parameterGestureChanged (int, bool starting) override { (starting ? begins : ends) += 1; }

    juce::AudioProcessorParameter& parameter;
    int writes = 0, begins = 0, ends = 0;
};

juce::StringArray allFollowIds()
{
    juce::StringArray ids;
    for (int m = 0; m < numEffectModules; ++m)
        ids.add (ModuleControlLists::followParamId (m));
    return ids;
}

bool isDark (juce::Colour c) { return c.getBrightness() < 0.35f; }
// Ink on the white panel, anti-aliased thin at small sizes.
bool isInk (juce::Colour c) { return c.getBrightness() < 0.6f; }
bool isWhite (juce::Colour c) { return c.getRed() > 235 && c.getGreen() > 235 && c.getBlue() > 235; }

int countPixels (const juce::Image& image, R area, const std::function<bool (juce::Colour)>& test)
{
    int n = 0;
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += test (image.getPixelAt (x, y)) ? 1 : 0;
    return n;
}
} // namespace

class EditorFxPopup : public ::testing::Test
{
protected:
    EditorHarness h;
    FxModulePopup& popup = h.child<FxModulePopup> ("fxModulePopup");

    // Clicks the gear of a slot on a page, as the user would.
    void open (int page, int slot, int width = 800, int height = 600)
    {
        h.getEditor().setSize (width, height);
        h.setParameter ("pageNum", (float) page);
        h.getEditor().timerCallback();
        h.child<juce::TextButton> ("gearButton" + juce::String (slot)).onClick();
    }

    void flipEveryFollow()
    {
        for (const auto& id : allFollowIds())
        {
            auto& p = h.parameter (id);
            p.setValueNotifyingHost (p.getValue() < 0.25f ? 0.5f : 0.0f);
        }
    }

    bool mainControlsVisible() { return h.child<juce::Component> ("gearButton0").isVisible() && h.child<juce::Component> ("inputSlider").isVisible(); }
};

//==============================================================================
// The rows and the close button, and the picture they sit on

TEST_F (EditorFxPopup, LayoutAtSeveralSizes)
{
    struct Case
    {
        int width, height;
        R name0, control0, value0;
        int step;
        R close, title;
    };
    // In a window wider or taller than 4:3 the picture is centred like the page skin: the close
    // button and title move with it, the centred block of rows already sits on it.
    const Case cases[] {
        { 800, 600, { 180, 190, 120, 30 }, { 310, 190, 180, 30 }, { 500, 190, 120, 30 }, 35, { 600, 150, 25, 25 }, { 275, 150, 250, 24 } },
        { 1600, 1200, { 370, 380, 240, 60 }, { 620, 380, 360, 60 }, { 990, 380, 240, 60 }, 70, { 1200, 300, 50, 50 }, { 550, 300, 500, 48 } },
        { 1000, 600, { 280, 190, 120, 30 }, { 410, 190, 180, 30 }, { 600, 190, 120, 30 }, 35, { 700, 150, 25, 25 }, { 375, 150, 250, 24 } },
        { 801, 601, { 180, 190, 120, 30 }, { 310, 190, 180, 30 }, { 500, 190, 120, 30 }, 35, { 600, 150, 25, 25 }, { 275, 150, 250, 24 } },
        { 800, 700, { 180, 240, 120, 30 }, { 310, 240, 180, 30 }, { 500, 240, 120, 30 }, 35, { 600, 200, 25, 25 }, { 275, 200, 250, 24 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + "x" + juce::String (c.height));
        open (8, 1, c.width, c.height); // COMP: six rows
        ASSERT_EQ (popup.getBounds(), h.getEditor().getLocalBounds());
        ASSERT_EQ (popup.getNumRows(), 6);
        for (int row = 0; row < 6; ++row)
        {
            const auto dy = row * c.step;
            EXPECT_EQ (popup.getNameLabel (row).getBounds(), c.name0.translated (0, dy));
            EXPECT_EQ (popup.getControl (row)->getBounds(), c.control0.translated (0, dy));
            EXPECT_EQ (popup.getValueLabel (row).getBounds(), c.value0.translated (0, dy));
        }
        EXPECT_EQ (popup.getCloseButton().getBounds(), c.close);
        EXPECT_EQ (popup.getTitleLabel().getBounds(), c.title);
        EXPECT_EQ (popup.getBackground()->getBounds(), DesignScale (c.width, c.height).getDesignArea());

        const auto s = FxPopupLayout (c.width, c.height).getScale();
        EXPECT_FLOAT_EQ (popup.getNameLabel (0).getFont().getHeight(), 14.0f * s);
        EXPECT_FLOAT_EQ (popup.getTitleLabel().getFont().getHeight(), 25.0f * s);
        EXPECT_FLOAT_EQ (popup.getDropdownLookAndFeel().getPopupMenuFont().getHeight(), 14.0f * s);
        popup.getCloseButton().onClick();
    }
}

//==============================================================================
// The module control lists

TEST_F (EditorFxPopup, ControlListsOfEveryModule)
{
    // Rows per module in chain order, and the labels between Follow and the gains.
    const std::vector<std::vector<const char*>> ownRows {
        { "Attack", "Release" }, { "Shape" }, { "Curve" }, { "Q", "Slope" }, { "Q", "Slope" }, {}, { "Warmth" }, { "Tone" },
        {}, {}, {}, {}, { "Depth" }, { "Depth" }, { "Flutter" }, { "Rate" }, { "Rate", "Feedback" }, { "Rate" },
        { "Threshold" }, { "Feedback", "Ping Pong", "PP Direction" }, { "Pre-Delay", "Diffuse" }, {},
        { "Ratio", "Attack", "Release" }, { "Release" },
    };
    auto& tree = h.getProcessor().parameters;
    for (int m = 0; m < numEffectModules; ++m)
    {
        SCOPED_TRACE (getModuleTitle (m));
        const auto list = ModuleControlLists::forModule (m);
        const auto& own = ownRows[(size_t) m];
        ASSERT_EQ (list.size(), own.size() + 3);

        EXPECT_EQ (list.front().label, "Follow");
        EXPECT_EQ (list.front().paramId, ModuleControlLists::followParamId (m));
        EXPECT_EQ (list.front().choices, juce::StringArray ({ "Stutter", "Refresh", "Inactive" }));
        for (size_t i = 0; i < own.size(); ++i)
            EXPECT_EQ (list[i + 1].label, juce::String (own[i]));
        EXPECT_EQ (list[list.size() - 2].label, "Input Gain");
        EXPECT_EQ (list[list.size() - 2].paramId + "Range", list[list.size() - 2].rangeParamId);
        EXPECT_TRUE (list[list.size() - 2].paramId.endsWith ("Input"));
        EXPECT_EQ (list.back().label, "Output Gain");
        EXPECT_TRUE (list.back().rangeParamId.endsWith ("OutputRange"));

        for (const auto& spec : list)
        {
            SCOPED_TRACE (spec.paramId);
            auto* p = tree.getParameter (spec.paramId);
            ASSERT_NE (p, nullptr);
            if (spec.kind == ControlKinds::knob)
            {
                EXPECT_TRUE (spec.choices.isEmpty());
                EXPECT_EQ (spec.rangeParamId, spec.paramId + "Range");
                EXPECT_NE (tree.getParameter (spec.rangeParamId), nullptr);
            }
            else
            {
                // Item k stands for the whole value k: as many items as the parameter has values.
                ASSERT_EQ (spec.kind, ControlKinds::choice);
                EXPECT_TRUE (spec.rangeParamId.isEmpty());
                const auto& range = p->getNormalisableRange();
                EXPECT_EQ (range.start, 0.0f);
                EXPECT_EQ (range.interval, 1.0f);
                EXPECT_EQ ((int) range.end + 1, spec.choices.size());
            }
        }
    }
    EXPECT_TRUE (ModuleControlLists::forModule (24).empty());
    EXPECT_TRUE (ModuleControlLists::forModule (-1).empty());
    EXPECT_EQ (ModuleControlLists::forModule (1)[1].choices.size(), 7);

    // Through the popup, by "pageNum" and slot.
    h.setParameter ("pageNum", 7.0f);
    const auto reverb = popup.getModuleControls (2);
    ASSERT_EQ (reverb.size(), 5u);
    EXPECT_EQ (reverb[1].paramId, "reverbPreDelay");
    EXPECT_EQ (popup.getModuleTitle (2), "REVERB");
    h.setParameter ("pageNum", 8.0f);
    EXPECT_EQ (popup.getModuleTitle (2), "LIMITER");
    EXPECT_TRUE (popup.getModuleControls (3).empty());
    EXPECT_EQ (popup.getModuleTitle (3), "UNKNOWN");
}

//==============================================================================
// Value texts

TEST (PopupValueText, RulesInOrder)
{
    struct Case
    {
        double value;
        const char* id;
        const char* text;
    };
    const Case cases[] {
        { 0.004, "gateAttack", "0.00 ms" },       { 1500.0, "compressorRelease", "1.50 s" },
        { -60.0, "gateInput", "-inf dB" },        { -59.99, "gateInput", "-59.99 dB" },
        { 0.5, "delayPingPong", "Off" },          { 0.51, "delayPingPong", "On" },
        { 1.0, "delayPingPongDirection", "On" },  { 12.0, "chorusRate", "12.00" },
        { 0.3, "delayFeedback", "0.30" },         { 0.3, "delayFeedbackRange", "0.30" },
        { -60.0, "delayOutput", "-inf dB" },      { 3.0, "delayInput", "3.00 dB" },
        { 2.5, "reverbTail", "2.50 s" },          { 50.0, "reverbPreDelay", "50.00 ms" },
        { 2500.0, "lopassFreq", "2.50 kHz" },     { 999.0, "deesserFreq", "999.00 Hz" },
        { 70.0, "reverbDiffuse", "70.00 %" },     { 25.0, "tapesimFlutter", "25.00 %" },
        { 50.0, "saturationWarmth", "50.00 %" },  { 50.0, "distortionTone", "50.00 %" },
        { -0.5, "flangerFeedback", "-0.50" },     { 4.0, "compressorRatio", "4.00" },
        { -20.0, "deesserThreshold", "-20.00" },  { -61.0, "sidechainVol", "-inf dB" },
        { 0.707, "lopassQ", "0.71" },             { 10.0, "delayMix", "10.00 ms" }, // "delay" comes before "Mix"
    };
    for (const auto& c : cases)
        EXPECT_EQ (PopupRangeSlider::getValueText (c.value, c.id), juce::String (c.text)) << c.id << " " << c.value;
}

//==============================================================================
// The range knob

TEST_F (EditorFxPopup, RangeKnobWritesOnceAtTheRelease)
{
    open (1, 0); // GATE: row 1 is Attack, 1..100 ms
    auto* knob = dynamic_cast<PopupRangeSlider*> (popup.getControl (1));
    ASSERT_NE (knob, nullptr);
    ASSERT_EQ (knob->getWidth(), 180);
    WriteCounter value (h.parameter ("gateAttack")), range (h.parameter ("gateAttackRange"));
    const auto event = [&] (float x, juce::ModifierKeys mods, bool dragged = true) {
        return EditorHarness::mouseEvent (*knob, { x, 15.0f }, mods, { 90.0f, 15.0f }, 1, dragged);
    };

    // A plain drag to the middle of the drawn track (x 9 to 171): nothing is written until the
    // release, then value and Range once each, each inside one gesture.
    knob->mouseDown (event (120.0f, plain, false));
    knob->mouseDrag (event (40.0f, plain));
    knob->mouseDrag (event (90.0f, plain));
    EXPECT_EQ (value.writes + range.writes, 0);
    EXPECT_NEAR (knob->getMinValue(), 50.5, 0.001);
    knob->mouseUp (event (90.0f, plain.withoutMouseButtons()));
    EXPECT_NEAR (h.getParameter ("gateAttack"), 50.5f, 0.001f);
    EXPECT_NEAR (h.getParameter ("gateAttackRange"), 50.5f, 0.001f);
    EXPECT_EQ (value.writes, 1);
    EXPECT_EQ (range.writes, 1);
    EXPECT_EQ (value.begins, 1);
    EXPECT_EQ (value.ends, 1);
    EXPECT_EQ (range.begins, 1);
    EXPECT_EQ (range.ends, 1);

    // An Alt drag moves only the Range; the release writes both (the value unchanged).
    knob->mouseDown (event (90.0f, alt, false));
    EXPECT_NEAR (knob->getMinValue(), 50.5, 0.001);
    knob->mouseDrag (event (175.0f, alt));
    EXPECT_EQ (value.writes, 1);
    knob->mouseUp (event (175.0f, juce::ModifierKeys (juce::ModifierKeys::altModifier)));
    EXPECT_NEAR (h.getParameter ("gateAttack"), 50.5f, 0.001f);
    EXPECT_NEAR (h.getParameter ("gateAttackRange"), 100.0f, 0.001f);
    EXPECT_EQ (range.begins, 2);
    EXPECT_EQ (range.ends, 2);
    EXPECT_EQ (value.begins, value.ends);

    // The sync shows the Range: bar and second thumb.
    popup.handlePendingChanges();
    EXPECT_TRUE (knob->isShowingRange());
    EXPECT_DOUBLE_EQ (knob->getMaxValue(), 100.0);

    // Alt pressed during a plain drag switches it to the Range from there on.
    knob->mouseDown (event (90.0f, plain, false));
    knob->mouseDrag (event (49.5f, alt)); // a quarter of the drawn track
    knob->mouseUp (event (49.5f, plain.withoutMouseButtons()));
    EXPECT_NEAR (h.getParameter ("gateAttack"), 50.5f, 0.001f);
    EXPECT_NEAR (h.getParameter ("gateAttackRange"), 1.0f + 99.0f * 0.25f, 0.1f);

    // A double click puts both back to their defaults; the timer's sync moves the thumbs.
    knob->mouseDoubleClick (event (90.0f, plain, false));
    EXPECT_NEAR (h.getParameter ("gateAttack"), 1.0f, 0.001f);
    EXPECT_NEAR (h.getParameter ("gateAttackRange"), 1.0f, 0.001f);
    popup.handlePendingChanges();
    EXPECT_DOUBLE_EQ (knob->getMinValue(), 1.0);
    EXPECT_FALSE (knob->isShowingRange());
    EXPECT_EQ (value.begins, value.ends);
    EXPECT_EQ (range.begins, range.ends);
}

// After a release the knob shows the Range exactly when the parameters hold a Range apart
// from the value, also when the click put the value where it already was (no parameter moved,
// so no sync comes to show it).
TEST_F (EditorFxPopup, RangeShownAfterAClickAtTheValue)
{
    struct Case
    {
        int page, slot, row;
        const char* id;
        float range;
        int clickX;
        bool shows;
    };
    const Case cases[] {
        { 8, 1, 3, "compressorRelease", 800.0f, 26, true }, // green bar
        { 1, 0, 1, "gateAttack", 60.0f, 4, true },          // at its minimum, left of the travel
        { 1, 0, 1, "gateAttack", 1.0f, 150, true },         // red bar
        { 8, 1, 3, "compressorRelease", -1.0f, 26, false }, // Range on the value: none
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + juce::String (c.range));
        open (c.page, c.slot);
        auto* knob = dynamic_cast<PopupRangeSlider*> (popup.getControl (c.row));
        ASSERT_NE (knob, nullptr);
        const auto value = (float) knob->valueAt ({ (float) c.clickX, 15.0f });
        h.setParameter (c.id, value);
        const auto held = h.getParameter (c.id);
        const auto range = c.range < 0.0f ? held : c.range;
        h.setParameter (juce::String (c.id) + "Range", range);
        popup.handlePendingChanges();
        ASSERT_EQ (knob->isShowingRange(), c.shows);

        const auto click = EditorHarness::mouseEvent (*knob, { (float) c.clickX, 15.0f }, plain, { (float) c.clickX, 15.0f }, 1, false);
        knob->mouseDown (click);
        knob->mouseUp (EditorHarness::mouseEvent (*knob, { (float) c.clickX, 15.0f }, plain.withoutMouseButtons(),
                                                  { (float) c.clickX, 15.0f }, 1, false));
        EXPECT_EQ (knob->isShowingRange(), c.shows);
        knob->commitPendingClick();
        popup.handlePendingChanges();
        EXPECT_FLOAT_EQ (h.getParameter (c.id), held);
        EXPECT_FLOAT_EQ (h.getParameter (juce::String (c.id) + "Range"), range);
        EXPECT_EQ (knob->isShowingRange(), c.shows);
        popup.getCloseButton().onClick();
    }
}

// A double click writes the two defaults and nothing else; a lone click is written once the
// double-click time has passed, or at once when the popup closes before that.
TEST_F (EditorFxPopup, DoubleClickWritesOnlyTheDefaults)
{
    open (1, 0); // GATE: row 1 is Attack, 1..100 ms, default 1
    auto* knob = dynamic_cast<PopupRangeSlider*> (popup.getControl (1));
    ASSERT_NE (knob, nullptr);
    h.setParameter ("gateAttack", 50.0f);
    h.setParameter ("gateAttackRange", 70.0f);
    popup.handlePendingChanges();
    WriteCounter value (h.parameter ("gateAttack")), range (h.parameter ("gateAttackRange"));
    // x 150 on the track drawn from x 9 to 171: p = 141 / 162, value 87.2.
    const auto press = [&] (int clicks) { knob->mouseDown (EditorHarness::mouseEvent (*knob, { 150.0f, 15.0f }, plain, { 150.0f, 15.0f }, clicks, false)); };
    const auto release = [&] (int clicks) {
        knob->mouseUp (EditorHarness::mouseEvent (*knob, { 150.0f, 15.0f }, plain.withoutMouseButtons(), { 150.0f, 15.0f }, clicks, false));
    };

    press (1);
    release (1);
    press (2);
    release (2);
    EXPECT_EQ (value.writes + range.writes, 0);
    knob->mouseDoubleClick (EditorHarness::mouseEvent (*knob, { 150.0f, 15.0f }, plain.withoutMouseButtons(), { 150.0f, 15.0f }, 2, false));
    EXPECT_EQ (value.writes, 1);
    EXPECT_EQ (range.writes, 1);
    EXPECT_FLOAT_EQ (h.getParameter ("gateAttack"), 1.0f);
    EXPECT_FLOAT_EQ (h.getParameter ("gateAttackRange"), 1.0f);
    EXPECT_FALSE (knob->hasPendingClick());
    EXPECT_EQ (value.begins, value.ends);
    popup.handlePendingChanges();
    EXPECT_DOUBLE_EQ (knob->getMinValue(), 1.0);

    // A lone click: the value under the pointer, the Range kept, once the message loop has
    // run past the double-click time.
    press (1);
    release (1);
    EXPECT_EQ (value.writes, 1);
    popup.handlePendingChanges(); // a sync meanwhile does not undo the click
    EXPECT_NEAR (knob->getMinValue(), 87.2, 0.001);
    for (int i = 0; i < 5000 && knob->hasPendingClick(); ++i)
    {
        runPendingMessages();
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    EXPECT_EQ (value.writes, 2);
    EXPECT_EQ (range.writes, 2);
    EXPECT_NEAR (h.getParameter ("gateAttack"), 87.2f, 0.001f);
    EXPECT_FLOAT_EQ (h.getParameter ("gateAttackRange"), 1.0f);

    // A click and the popup closed at once: the click is not lost.
    h.setParameter ("gateAttack", 20.0f);
    popup.handlePendingChanges();
    press (1);
    release (1);
    popup.getCloseButton().onClick();
    EXPECT_NEAR (h.getParameter ("gateAttack"), 87.2f, 0.001f);
}

//==============================================================================
// Opening, closing and following the host

TEST_F (EditorFxPopup, EverySlotOfEveryPageOpensAndClosesWithOneFollowListener)
{
    for (int page = 1; page <= 8; ++page)
        for (int slot = 0; slot < 3; ++slot)
        {
            const auto module = (page - 1) * 3 + slot;
            SCOPED_TRACE (getModuleTitle (module));
            open (page, slot);
            ASSERT_TRUE (popup.isPopupOpen());
            EXPECT_TRUE (popup.isVisible());
            EXPECT_FALSE (mainControlsVisible());
            EXPECT_EQ (popup.getTitleLabel().getText(), getModuleTitle (module));
            EXPECT_EQ (popup.getNumRows(), (int) ModuleControlLists::forModule (module).size());
            EXPECT_EQ (popup.getListenedFollowId(), ModuleControlLists::followParamId (module));
            EXPECT_NE (dynamic_cast<juce::ComboBox*> (popup.getControl (0)), nullptr);

            // Of all 24 Follow parameters exactly one reaches the popup.
            auto before = popup.getFollowNotificationCount();
            flipEveryFollow();
            EXPECT_EQ (popup.getFollowNotificationCount() - before, 1);

            popup.getCloseButton().onClick();
            EXPECT_FALSE (popup.isPopupOpen());
            EXPECT_FALSE (popup.isVisible());
            EXPECT_EQ (popup.getNumRows(), 0);
            EXPECT_TRUE (mainControlsVisible());
            EXPECT_TRUE (popup.getListenedFollowId().isEmpty());
            before = popup.getFollowNotificationCount();
            flipEveryFollow();
            EXPECT_EQ (popup.getFollowNotificationCount(), before);
        }
}

TEST_F (EditorFxPopup, HostChangesWhileOpen)
{
    open (1, 2); // FADE
    auto* follow = dynamic_cast<juce::ComboBox*> (popup.getControl (0));
    ASSERT_NE (follow, nullptr);

    // Automation from another thread: the timer's sync moves the Follow box and the knobs; the
    // read-outs follow their controls.
    std::thread host ([this] {
        h.setParameter ("fadeFollow", 2.0f);
        h.setParameter ("fadeInput", -6.5f);
        h.setParameter ("fadeOutputRange", 12.0f);
    });
    host.join();
    popup.handlePendingChanges();
    EXPECT_EQ (follow->getSelectedItemIndex(), 2);
    auto* input = dynamic_cast<PopupRangeSlider*> (popup.getControl (2));
    ASSERT_NE (input, nullptr);
    EXPECT_NEAR (input->getMinValue(), -6.5, 0.001);
    auto* output = dynamic_cast<PopupRangeSlider*> (popup.getControl (3));
    EXPECT_NEAR (output->getRangeValue(), 12.0, 0.001);
    EXPECT_TRUE (output->isShowingRange());
    popup.getValueLabel (2).refreshText();
    EXPECT_EQ (popup.getValueLabel (2).getText(), "-6.50 dB");
    popup.getValueLabel (0).refreshText();
    EXPECT_EQ (popup.getValueLabel (0).getText(), "");

    // A choice written on the message thread (a preset, a reset) shows as well.
    h.setParameter ("fadeCurve", 1.0f);
    runPendingMessages();
    EXPECT_EQ (dynamic_cast<juce::ComboBox*> (popup.getControl (1))->getSelectedItemIndex(), 1);

    // A preset load: every knob and choice shows the loaded values after the next tick.
    h.getEditor().getPresetManager().loadFactoryPreset (21); // "22-Classic Sidechain"
    runPendingMessages();
    popup.handlePendingChanges();
    const auto specs = popup.getModuleControls (popup.getCurrentSlot());
    ASSERT_EQ ((int) specs.size(), popup.getNumRows());
    for (int row = 0; row < popup.getNumRows(); ++row)
    {
        const auto& spec = specs[(size_t) row];
        if (auto* knob = dynamic_cast<PopupRangeSlider*> (popup.getControl (row)))
        {
            EXPECT_NEAR (knob->getMinValue(), h.getParameter (spec.paramId), 0.01) << spec.paramId;
            EXPECT_NEAR (knob->getRangeValue(), h.getParameter (spec.rangeParamId), 0.01) << spec.paramId;
        }
        else if (auto* box = dynamic_cast<juce::ComboBox*> (popup.getControl (row)))
        {
            EXPECT_EQ (box->getSelectedItemIndex(), juce::roundToInt (h.getParameter (spec.paramId))) << spec.paramId;
        }
    }

    // The host shows page 5: the popup keeps editing FADE, the module it was opened for, with
    // its rows still bound and its Follow the only one it hears; the window's slot 2 shows
    // TAPESIM beneath it.
    auto* curveBox = popup.getControl (1);
    h.setParameter ("pageNum", 5.0f);
    h.getEditor().timerCallback();
    popup.handlePendingChanges();
    EXPECT_TRUE (popup.isPopupOpen());
    EXPECT_EQ (h.child<RangeKnobSlider> ("slotKnob2").getParamId(), "tapesimWow");
    EXPECT_EQ (popup.getTitleLabel().getText(), "FADE");
    EXPECT_EQ (popup.getNumRows(), 4);
    EXPECT_EQ (popup.getNameLabel (1).getText(), "Curve");
    EXPECT_EQ (popup.getControl (1), curveBox);
    EXPECT_EQ (popup.getListenedFollowId(), "fadeFollow");
    auto before = popup.getFollowNotificationCount();
    flipEveryFollow();
    EXPECT_EQ (popup.getFollowNotificationCount() - before, 1);
    h.setParameter ("fadeFollow", 1.0f);
    h.setParameter ("fadeInput", 3.0f);
    popup.handlePendingChanges();
    EXPECT_EQ (follow->getSelectedItemIndex(), 1);
    EXPECT_NEAR (input->getMinValue(), 3.0, 0.001);

    popup.getCloseButton().onClick();
    before = popup.getFollowNotificationCount();
    flipEveryFollow();
    EXPECT_EQ (popup.getFollowNotificationCount(), before);
}

// Opening and closing every slot while the audio thread processes and another thread automates
// the page, the Follow choices and the popup's knobs; the window is also deleted while open
// with syncs still due. Run under AddressSanitizer in CI.
TEST (EditorFxPopupLifetime, OpenAndCloseUnderAutomation)
{
    PLTrellionAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    auto automated = allFollowIds();
    automated.addArray ({ "pageNum", "gateAttack", "gateAttackRange", "fadeInput", "compressorRelease", "delayFeedbackRange",
                          "sidechainShape", "reverbPreDelay", "lopassQ", "limiterOutput" });
    const BackgroundLoad load (processor, automated, 7);

    for (int round = 0; round < 6; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> window (processor.createEditor());
        auto* popup = dynamic_cast<FxModulePopup*> (window->findChildWithID ("fxModulePopup"));
        ASSERT_NE (popup, nullptr);
        window->setSize (800 + 100 * (round % 3), 600);
        for (int slot = 0; slot < 3; ++slot)
        {
            dynamic_cast<juce::Button*> (window->findChildWithID ("gearButton" + juce::String (slot)))->onClick();
            for (int tick = 0; tick < 3; ++tick)
            {
                popup->handlePendingChanges();
                runPendingMessages();
            }
            (void) window->createComponentSnapshot (window->getLocalBounds().withSizeKeepingCentre (300, 200));
            if (slot < 2 || round % 2 == 0)
                popup->close();
        }
        // Some windows go while the popup is open and its syncs are still due.
        processor.editorBeingDeleted (window.get());
        window.reset();
        runPendingMessages();
    }

}

//==============================================================================
// Pictures

TEST_F (EditorFxPopup, RendersOnItsPicture)
{
    struct Module
    {
        int page, slot;
        const char* name;
    };
    const Module modules[] { { 1, 0, "gate" }, { 1, 1, "sidechain" }, { 7, 1, "delay" }, { 8, 1, "compressor" }, { 3, 2, "exciter" } };
    const std::pair<int, int> sizes[] { { 800, 600 }, { 1000, 600 }, { 1600, 1200 }, { 400, 300 }, { 800, 700 } };

    h.setParameter ("gateAttackRange", 60.0f); // a green Range bar on the gate's Attack
    for (auto [width, height] : sizes)
        for (const auto& m : modules)
        {
            const auto name = juce::String (m.name) + "_" + juce::String (width) + "x" + juce::String (height);
            SCOPED_TRACE (name);
            open (m.page, m.slot, width, height);
            popup.handlePendingChanges();
            for (int row = 0; row < popup.getNumRows(); ++row)
                popup.getValueLabel (row).refreshText();
            const auto image = h.render();
            h.writePng (image, "fx_popup_" + name);

            // The close mark's ring and cross under the close button; the title's letters.
            const auto close = popup.getCloseButton().getBounds();
            EXPECT_GT (countPixels (image, close, isInk), close.getWidth());
            const auto title = popup.getTitleLabel().getBounds();
            EXPECT_GT (countPixels (image, title, isInk), title.getHeight());

            // Each row on the white panel: the panel left of the name and right of the read-out,
            // the row's name and the control's dark track or outline.
            for (int row = 0; row < popup.getNumRows(); ++row)
            {
                const auto nameBox = popup.getNameLabel (row).getBounds();
                const auto valueBox = popup.getValueLabel (row).getBounds();
                EXPECT_TRUE (isWhite (image.getPixelAt (nameBox.getX() - 2, nameBox.getCentreY()))) << row;
                EXPECT_TRUE (isWhite (image.getPixelAt (valueBox.getRight() + 2, valueBox.getCentreY()))) << row;
                EXPECT_GT (countPixels (image, nameBox, isInk), 2) << row;
                EXPECT_GT (countPixels (image, popup.getControl (row)->getBounds(), isInk), 10) << row;
            }

            // The veil darkens the page around the panel; letterbox margins stay filled.
            const auto area = DesignScale (width, height).getDesignArea();
            EXPECT_TRUE (isDark (image.getPixelAt (area.getX() + 3, area.getY() + 3)));
            if (area.getX() > 0)
            {
                EXPECT_TRUE (isDark (image.getPixelAt (area.getX() / 2, height / 2)));
            }
            if (area.getY() > 0)
            {
                EXPECT_TRUE (isDark (image.getPixelAt (width / 2, area.getY() / 2)));
            }

            popup.getCloseButton().onClick();
        }
}

//==============================================================================
// The rows' other controls, drawn on their own

TEST (PopupControls, ChoiceBoxAndOnOffBox)
{
    // A choice box 180 x 30: white inside a black outline at (1, 1, 178, 28), a black triangle
    // from x 166.5 to 175.5, top 12, tip at y 18.
    PopupDropdownLookAndFeel lookAndFeel;
    juce::ComboBox box;
    box.setLookAndFeel (&lookAndFeel);
    box.setSize (180, 30);
    const auto boxImage = box.createComponentSnapshot (box.getLocalBounds());
    const auto outline = boxImage.getPixelAt (1, 15); // a 1-pixel line on a pixel edge: half covered
    EXPECT_GT (outline.getAlpha(), 60);
    EXPECT_LT (outline.getBrightness(), 0.7f);
    EXPECT_TRUE (isWhite (boxImage.getPixelAt (5, 15)));
    EXPECT_TRUE (isDark (boxImage.getPixelAt (171, 13)));
    EXPECT_TRUE (isWhite (boxImage.getPixelAt (171, 20)));
    EXPECT_TRUE (isWhite (boxImage.getPixelAt (164, 13)));
    box.setLookAndFeel (nullptr);
    lookAndFeel.setScale (2.0f);
    EXPECT_FLOAT_EQ (lookAndFeel.getComboBoxFont (box).getHeight(), 28.0f);

    // An on/off box: a tick when on, and its read-out says so.
    PopupCheckbox check;
    check.setSize (30, 30);
    PopupValueLabel label;
    label.setTarget (&check);
    label.refreshText();
    EXPECT_EQ (label.getText(), ""); // without a parameter tree the label keeps its text
    PLTrellionAudioProcessor processor;
    label.setParameters (&processor.parameters);
    label.refreshText();
    EXPECT_EQ (label.getText(), "Off");
    const auto off = check.createComponentSnapshot (check.getLocalBounds());
    check.setToggleState (true, juce::dontSendNotification);
    label.refreshText();
    EXPECT_EQ (label.getText(), "On");
    const auto on = check.createComponentSnapshot (check.getLocalBounds());
    EXPECT_EQ (countPixels (off, { 9, 9, 12, 12 }, isDark), 0);
    EXPECT_GT (countPixels (on, { 9, 9, 12, 12 }, isDark), 10);
}

TEST (PopupControls, RangeKnobDrawing)
{
    // A range knob 180 x 30 over 1..100: the track runs from x 9 to 171 around y 15, thumbs of
    // radius 6. Value 1 with Range 100 shows a green bar over the whole track and a second thumb
    // at x 171; Range 1 with value 100 a red one.
    PopupRangeSlider knob;
    knob.setRange (1.0, 100.0, 0.1);
    knob.setSize (180, 30);
    const auto isGreen = [] (juce::Colour c) { return c.getGreen() > 200 && c.getRed() < 60 && c.getBlue() < 60; };
    const auto isRed = [] (juce::Colour c) { return c.getRed() > 200 && c.getGreen() < 60 && c.getBlue() < 60; };

    knob.setValueAndRange (1.0, 1.0);
    EXPECT_FALSE (knob.isShowingRange());
    auto image = knob.createComponentSnapshot (knob.getLocalBounds());
    EXPECT_TRUE (isWhite (image.getPixelAt (9, 15)));       // the value thumb
    EXPECT_TRUE (isDark (image.getPixelAt (90, 15)));       // bare track
    EXPECT_EQ (image.getPixelAt (90, 11).getAlpha(), 0);    // nothing above the track
    EXPECT_EQ (image.getPixelAt (176, 15).getAlpha(), 0);   // nothing past its end

    knob.setValueAndRange (1.0, 100.0);
    EXPECT_TRUE (knob.isShowingRange());
    image = knob.createComponentSnapshot (knob.getLocalBounds());
    EXPECT_TRUE (isGreen (image.getPixelAt (90, 15)));
    EXPECT_TRUE (isWhite (image.getPixelAt (171, 15)));

    knob.setValueAndRange (100.0, 1.0);
    image = knob.createComponentSnapshot (knob.getLocalBounds());
    EXPECT_TRUE (isRed (image.getPixelAt (90, 15)));
    EXPECT_TRUE (isWhite (image.getPixelAt (171, 15)));
    EXPECT_TRUE (isWhite (image.getPixelAt (9, 15)));
}

//==============================================================================
// Pointer input through the window's peer

namespace
{
// The window on the desktop, given presses and releases through its peer as the window system
// hands them over, at event times the test sets: double clicks are counted without a clock. Each
// press is followed by its release before any other event is dispatched, so neither the display's
// real pointer nor the focus can come between them, wherever they are. The real pointer is left
// where it is: it is the whole display's, and moving it would pull it from under another test's
// press.
struct WindowPointer
{
    explicit WindowPointer (juce::Component& w) : window (w)
    {
        window.addToDesktop (0);
        window.setVisible (true);
    }

    ~WindowPointer() { window.removeFromDesktop(); }

    void press (juce::Component& target, juce::Point<float> at) { send (target, at, juce::ModifierKeys::leftButtonModifier); }
    void release (juce::Component& target, juce::Point<float> at) { send (target, at, juce::ModifierKeys::noModifiers); }

    void click (juce::Component& target, juce::Point<float> at)
    {
        press (target, at);
        release (target, at);
    }

    void click (juce::Component& target) { click (target, target.getLocalBounds().getCentre().toFloat()); }

    void send (juce::Component& target, juce::Point<float> at, int buttons)
    {
        time += 50;
        window.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, window.getLocalPoint (&target, at),
                                            juce::ModifierKeys (buttons), juce::MouseInputSource::defaultPressure,
                                            juce::MouseInputSource::defaultOrientation, time);
    }

    juce::Component& window;
    juce::int64 time = juce::Time::currentTimeMillis();
};

// JUCE's hook to the window system's real-time modifier query. On Linux each query is a round
// trip to the X server: it reads the events already sent (a button release among them) off the
// connection into Xlib's queue, where the event loop does not look until more data arrives, and
// it rewrites JUCE's record of the pressed buttons.
struct RealtimeModifierQuery : juce::ComponentPeer
{
    static std::function<juce::ModifierKeys()>& hook() { return getNativeRealtimeModifiers; }
};

// Counts the real-time queries while it lives, answering from the latest event's modifiers.
struct CountedRealtimeQueries
{
    CountedRealtimeQueries() : previous (RealtimeModifierQuery::hook())
    {
        RealtimeModifierQuery::hook() = [this] {
            ++count;
            return juce::ModifierKeys::currentModifiers;
        };
    }

    ~CountedRealtimeQueries() { RealtimeModifierQuery::hook() = previous; }

    std::function<juce::ModifierKeys()> previous;
    int count = 0;
};

// The modifiers of the latest input event, as the window system's events set them.
struct LatestModifiers
{
    explicit LatestModifiers (juce::ModifierKeys mods) : saved (juce::ModifierKeys::currentModifiers) { set (mods); }
    ~LatestModifiers() { set (saved); }
    static void set (juce::ModifierKeys mods) { juce::ModifierKeys::currentModifiers = mods; }
    juce::ModifierKeys saved;
};

// The x centres of the white thumbs along a knob's centre line, as drawn.
std::vector<float> drawnThumbCentres (juce::Component& knob)
{
    const auto image = knob.createComponentSnapshot (knob.getLocalBounds());
    const auto y = knob.getHeight() / 2;
    std::vector<float> centres;
    for (int x = 0; x < image.getWidth(); ++x)
    {
        if (! isWhite (image.getPixelAt (x, y)))
            continue;
        const auto first = x;
        while (x + 1 < image.getWidth() && isWhite (image.getPixelAt (x + 1, y)))
            ++x;
        centres.push_back ((float) (first + x + 1) / 2.0f);
    }
    return centres;
}
} // namespace

// Gear, then close, over and over with the pointer resting between the clicks: while the
// read-outs refresh on their timers nothing asks the window system for the modifier keys, so
// nothing can take a release away from the event loop; every close click closes.
TEST_F (EditorFxPopup, ReadOutsNeverQueryTheWindowSystemBetweenClicks)
{
    h.getEditor().setSize (800, 600);
    h.setParameter ("pageNum", 8.0f); // COMP: row 3 is Release
    h.getEditor().timerCallback();
    WindowPointer pointer (h.getEditor());
    CountedRealtimeQueries queries;

    for (int cycle = 0; cycle < 20; ++cycle)
    {
        SCOPED_TRACE (cycle);
        pointer.click (h.child<juce::Component> ("gearButton1"));
        ASSERT_TRUE (popup.isPopupOpen());

        auto& readOut = popup.getValueLabel (3);
        readOut.setText ({}, juce::dontSendNotification);
        for (int i = 0; i < 5000 && readOut.getText().isEmpty(); ++i)
        {
            runPendingMessages();
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
        ASSERT_TRUE (readOut.getText().isNotEmpty()); // the timers have run

        pointer.click (popup.getCloseButton());
        ASSERT_FALSE (popup.isPopupOpen());
    }
    EXPECT_EQ (queries.count, 0);
}

// Alt, as the latest key or mouse event brought it, switches a range knob's read-out to the
// Range and back.
TEST_F (EditorFxPopup, AltOfTheLatestEventShowsTheRangeInTheReadOut)
{
    open (8, 1);
    h.setParameter ("compressorRelease", 101.0f);
    h.setParameter ("compressorReleaseRange", 600.0f);
    popup.handlePendingChanges();
    auto& readOut = popup.getValueLabel (3);
    CountedRealtimeQueries queries;

    {
        const LatestModifiers altDown (juce::ModifierKeys::altModifier);
        readOut.refreshText();
        EXPECT_EQ (readOut.getText(), "600.00 ms");
    }
    readOut.refreshText();
    EXPECT_EQ (readOut.getText(), "101.00 ms");
    EXPECT_EQ (queries.count, 0);
}

// A press on a drawn thumb, and an Alt drag onto the drawn Range thumb, leave the value where it
// was to within one pixel of the drawn track (90 % of the knob's width), at every window size.
TEST_F (EditorFxPopup, PressOnTheDrawnThumbKeepsItsValueAtEverySize)
{
    struct DrawnKnob
    {
        int page, slot, row;
        const char* id;
        double value, range; // as proportions of the travel
    };
    const DrawnKnob knobs[] {
        { 8, 1, 3, "compressorRelease", 0.1, 0.7 },
        { 2, 0, 1, "lopassQ", 0.5, 0.93 }, // skewed
        { 1, 0, 2, "gateRelease", 0.04, 0.95 },
    };
    const std::pair<int, int> sizes[] { { 400, 300 }, { 800, 600 }, { 1234, 777 }, { 1600, 1200 } };

    for (auto [width, height] : sizes)
        for (const auto& k : knobs)
        {
            SCOPED_TRACE (juce::String (k.id) + " " + juce::String (width) + "x" + juce::String (height));
            open (k.page, k.slot, width, height);
            auto* knob = dynamic_cast<PopupRangeSlider*> (popup.getControl (k.row));
            ASSERT_NE (knob, nullptr);
            const auto rangeId = juce::String (k.id) + "Range";
            h.setParameter (k.id, (float) knob->proportionOfLengthToValue (k.value));
            h.setParameter (rangeId, (float) knob->proportionOfLengthToValue (k.range));
            popup.handlePendingChanges();
            const auto value = (double) h.getParameter (k.id), range = (double) h.getParameter (rangeId);

            // One pixel of the drawn track, in parameter units at a value, with the step's rounding.
            const auto pixel = 1.0 / (0.9 * knob->getWidth());
            const auto pixelsWorth = [&] (double v) {
                const auto p = knob->valueToProportionOfLength (v);
                return juce::jmax (std::abs (knob->proportionOfLengthToValue (juce::jmin (1.0, p + pixel)) - v),
                                   std::abs (knob->proportionOfLengthToValue (juce::jmax (0.0, p - pixel)) - v))
                       + 0.5 * knob->getInterval();
            };

            const auto thumbs = drawnThumbCentres (*knob);
            ASSERT_EQ (thumbs.size(), 2u);
            const juce::Point<float> onValue ((float) juce::roundToInt (thumbs[0]), (float) (knob->getHeight() / 2));
            const juce::Point<float> onRange ((float) juce::roundToInt (thumbs[1]), onValue.y);

            knob->mouseDown (EditorHarness::mouseEvent (*knob, onValue, plain, onValue, 1, false));
            knob->mouseUp (EditorHarness::mouseEvent (*knob, onValue, plain.withoutMouseButtons(), onValue, 1, false));
            knob->commitPendingClick();
            EXPECT_NEAR (h.getParameter (k.id), value, pixelsWorth (value));
            EXPECT_FLOAT_EQ (h.getParameter (rangeId), (float) range);

            knob->mouseDown (EditorHarness::mouseEvent (*knob, onValue, alt, onValue, 1, false));
            knob->mouseDrag (EditorHarness::mouseEvent (*knob, onRange, alt, onValue, 1, true));
            knob->mouseUp (EditorHarness::mouseEvent (*knob, onRange, alt.withoutMouseButtons(), onValue, 1, true));
            EXPECT_NEAR (h.getParameter (rangeId), range, pixelsWorth (range));
            popup.getCloseButton().onClick();
        }
}

// A click on one knob waits for the double-click time; a press anywhere else in the popup, on
// another knob or on the picture, writes it at once. A double click still writes only the
// defaults.
TEST_F (EditorFxPopup, PendingClickWrittenAtAnyOtherPress)
{
    open (1, 0); // GATE: Attack on row 1, Release on row 2
    auto* attack = dynamic_cast<PopupRangeSlider*> (popup.getControl (1));
    auto* release = dynamic_cast<PopupRangeSlider*> (popup.getControl (2));
    ASSERT_NE (attack, nullptr);
    ASSERT_NE (release, nullptr);
    WindowPointer pointer (h.getEditor());
    WriteCounter attackWrites (h.parameter ("gateAttack")), releaseWrites (h.parameter ("gateRelease"));
    const juce::Point<float> at (150.0f, 15.0f);

    pointer.click (*attack, at);
    EXPECT_TRUE (attack->hasPendingClick());
    EXPECT_EQ (attackWrites.writes, 0);

    pointer.press (*release, at);
    EXPECT_FALSE (attack->hasPendingClick());
    EXPECT_EQ (attackWrites.writes, 1);
    EXPECT_NEAR (h.getParameter ("gateAttack"), attack->valueAt (at), 0.05);
    EXPECT_EQ (releaseWrites.writes, 0);
    pointer.release (*release, at);
    EXPECT_TRUE (release->hasPendingClick());

    pointer.click (*popup.getBackground(), { 5.0f, 5.0f });
    EXPECT_FALSE (release->hasPendingClick());
    EXPECT_EQ (releaseWrites.writes, 1);
    EXPECT_EQ (attackWrites.writes, 1);

    // Two presses on one knob within the double-click time: the defaults only.
    pointer.time += 1000;
    pointer.click (*attack, at);
    pointer.click (*attack, at);
    EXPECT_EQ (attackWrites.writes, 2);
    EXPECT_FLOAT_EQ (h.getParameter ("gateAttack"), 1.0f);
    EXPECT_FLOAT_EQ (h.getParameter ("gateAttackRange"), 1.0f);
    EXPECT_FALSE (attack->hasPendingClick());
    EXPECT_EQ (attackWrites.begins, attackWrites.ends);
}
