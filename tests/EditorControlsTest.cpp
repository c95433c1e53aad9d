/*
 * Tests drive an EditorWindow harness: they set parameters as the host would, tick the editor's
 * timer, call child controls found by ID, feed sine audio, and then check slot bindings, read-out
 * texts, visibility, meters and rendered pixels. Parameter writes from the host reach the slot
 * knobs only on a tick, while page-button clicks rebind at once. Ticks also age the freeze message
 * and move the meters. The last test saves a PNG of every page at two window sizes and samples its
 * pixels.
 */
#include <gtest/gtest.h>
#include "EditorWindow.h"
#include "editor/DesignScale.h"
#include "editor/controls/ProgressIndicator.h"
#include "editor/controls/VUMeter.h"

TEST (EditorControls, PageArrowsWrapAndHostPageChangesRebindOnTheTimer)
{
    EditorWindow w;
    w.setParameter ("pageNum", 8.0f);
    // The tick makes the window read pageNum 8 and bind page 8's modules to the three slots.
    w.tick();
    EXPECT_EQ (w.boundId (0), "spreadWidth");

    // Stepping forward from page 8 wraps to page 1, and the click rebinds the slots without
    // waiting for a tick.
    w.child<juce::TextButton> ("pageButton1").onClick();
    EXPECT_EQ (w.getParameter ("pageNum"), 1.0f);
    EXPECT_EQ (w.boundId (0), "gateThreshold");
    // Stepping back from page 1 wraps to page 8.
    w.child<juce::TextButton> ("pageButton0").onClick();
    EXPECT_EQ (w.getParameter ("pageNum"), 8.0f);
    EXPECT_EQ (w.boundId (2), "limiterThreshold");

    w.setParameter ("pageNum", 4.0f); // the host
    // Slot 0 still holds page 8's binding, because only the timer picks up a host write.
    EXPECT_EQ (w.boundId (0), "spreadWidth");
    w.tick();
    const char* page4[] { "bitcrusherBit", "lofiDegrade", "vinylAge" };
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ (w.boundId (k), page4[k]);
    // Page 4's first slot knob shows its value with no unit suffix.
    EXPECT_EQ (w.child<RangeKnobSlider> ("slotKnob0").getTextValueSuffix(), "");
    EXPECT_EQ (w.child<RangeKnobSlider> ("slotMixKnob2").getParamId(), "vinylMix");
    EXPECT_EQ (w.child<RangeKnobSlider> ("slotMixKnob2").getRangeParamId(), "vinylMixRange");

    auto& knob = w.child<RangeKnobSlider> ("slotKnob1");
    // A synchronous notification writes the knob's value straight through to its parameter.
    knob.setValue (knob.getMaximum(), juce::sendNotificationSync);
    EXPECT_EQ (w.getParameter ("lofiDegrade"), (float) knob.getMaximum());
}

TEST (EditorControls, TimeReadoutsAndSyncFollowTheParameters)
{
    EditorWindow w;
    EXPECT_EQ (w.child<juce::Label> ("stutterTimeBpmLabel").getText(), "1/8 D");
    EXPECT_EQ (w.child<juce::Label> ("refreshTimeBpmLabel").getText(), "1/4");
    EXPECT_TRUE (w.child<juce::Slider> ("stutterTimeBpmKnob").isVisible());
    EXPECT_FALSE (w.child<juce::Slider> ("stutterTimeFreeKnob").isVisible());

    w.child<juce::TextButton> ("stutterSyncButton").setToggleState (false, juce::sendNotificationSync);
    // With sync off, the free time of 1500 ms reads as "1.50 s" once a tick has shown the free
    // knob and label.
    w.setParameter ("stutterTimeFree", 1500.0f);
    w.tick();
    EXPECT_TRUE (w.child<juce::Slider> ("stutterTimeFreeKnob").isVisible());
    EXPECT_TRUE (w.child<juce::Label> ("stutterTimeFreeLabel").isVisible());
    EXPECT_FALSE (w.child<juce::Slider> ("stutterTimeBpmKnob").isVisible());
    EXPECT_EQ (w.child<juce::Label> ("stutterTimeFreeLabel").getText(), "1.50 s");

    // Hiding covers every listed control, including the meters and the overlay.
    w.getEditor().hideMainControls();
    for (auto* id : { "stutterTimeFreeKnob", "refreshTimeBpmKnob", "stutterSyncButton", "gearButton1", "pageButton0",
                      "freezeButton", "inputMeter0", "outputMeter1", "progressOverlay" })
        EXPECT_FALSE (w.getEditor().findChildWithID (id)->isVisible()) << id;
    // Showing restores only what the sync state allows: the free knob comes back and the BPM knob
    // stays hidden.
    w.getEditor().showMainControls();
    EXPECT_TRUE (w.child<juce::Slider> ("stutterTimeFreeKnob").isVisible());
    EXPECT_FALSE (w.child<juce::Slider> ("stutterTimeBpmKnob").isVisible());
    EXPECT_TRUE (w.child<juce::Slider> ("refreshTimeBpmKnob").isVisible());
    EXPECT_TRUE (w.child<juce::TextButton> ("gearButton1").isVisible());
}

TEST (EditorControls, FreezeShowsTheCapturedTimeForFiftyTicks)
{
    EditorWindow w;
    // 45 s of audio at 48 kHz puts the host position at 45 s, which the freeze captures and shows
    // as 0:45.00.
    w.processSine (0.1f, (juce::int64) (45.0 * 48000.0));
    auto& status = w.child<juce::Label> ("statusLabel");
    w.child<juce::TextButton> ("freezeButton").onClick();
    EXPECT_TRUE (w.getProcessor().isFrozen());
    EXPECT_EQ (status.getText(), "Frozen! Start Time Saved: 0:45.00");
    EXPECT_TRUE (status.isVisible());

    w.getEditor().hideMainControls(); // the status line is not the popups' business
    EXPECT_TRUE (status.isVisible());
    w.getEditor().showMainControls();

    // The message stays visible for 49 ticks and is hidden on the 50th.
    w.tick (49);
    EXPECT_TRUE (status.isVisible());
    w.tick();
    EXPECT_FALSE (status.isVisible());

    w.child<juce::TextButton> ("freezeButton").onClick(); // off
    // With no host position, freezing turns on but captures nothing, so no message appears.
    w.processSine (0.1f, std::nullopt);
    w.child<juce::TextButton> ("freezeButton").onClick(); // on, but the host gave no position
    EXPECT_TRUE (w.getProcessor().isFrozen());
    EXPECT_FALSE (w.getProcessor().isFreezeCaptured());
    EXPECT_FALSE (status.isVisible());
}

TEST (EditorControls, MetersAndOverlayFollowTheAudio)
{
    EditorWindow w;
    // A full-scale sine has an RMS of about 0.7071. After one tick the peak equals the level, the
    // hold counter starts at peakHoldTicks, and the level maps to all 21 segments.
    w.processSine (1.0f);
    w.tick();
    for (int ch = 0; ch < 2; ++ch)
    {
        auto& in = w.child<VUMeter> ("inputMeter" + juce::String (ch));
        auto& out = w.child<VUMeter> ("outputMeter" + juce::String (ch));
        EXPECT_NEAR (in.getLevel(), 0.7071f, 0.01f);
        EXPECT_EQ (in.getPeak(), in.getLevel());
        EXPECT_EQ (in.getHoldCounter(), VUMeter::peakHoldTicks);
        EXPECT_EQ (VUMeter::levelToSegments (in.getLevel()), 21);
        EXPECT_FLOAT_EQ (out.getLevel(), w.getProcessor().getOutputLevel (ch));
    }

    // 1200 x 900 is 1.5 times 800 x 600, so the overlay and the meters draw at scale 1.5, and the
    // overlay covers the whole editor.
    w.getEditor().setSize (1200, 900);
    auto& overlay = w.child<ProgressIndicator> ("progressOverlay");
    EXPECT_EQ (overlay.getBounds(), juce::Rectangle<int> (0, 0, 1200, 900));
    EXPECT_FLOAT_EQ (overlay.getScale(), 1.5f);
    // The overlay shows the engine's stutter progress only after limitProgress has been applied to
    // it.
    EXPECT_EQ (overlay.getStutterProgress(), ProgressIndicator::limitProgress (w.getProcessor().engine.getStutterProgress()));
    EXPECT_EQ (w.child<VUMeter> ("outputMeter1").getBounds(), DesignScale (1200, 900).meterBounds (1, 1));
    EXPECT_FLOAT_EQ (w.child<VUMeter> ("outputMeter1").getScale(), 1.5f);
}

// Every page with moving meters, a freeze message and the free stutter knob, to be looked at.
TEST (EditorControls, RenderEveryPageWithItsControls)
{
    EditorWindow w;
    // Turning sync off shows the free stutter knob and its label, and refreshTimeBpm 21 reads as
    // "1 BAR".
    w.setParameter ("stutterSync", 0.0f);
    w.setParameter ("refreshTimeBpm", 21.0f);
    w.processSine (0.3f, (juce::int64) (125.25 * 48000.0));
    w.child<juce::TextButton> ("freezeButton").onClick();
    // Playing on lets the meters rise before the frames are rendered.
    w.playFor (0.2);

    for (auto [width, height] : { std::pair (800, 600), std::pair (1200, 900) })
    {
        w.getEditor().setSize (width, height);
        for (int page = 1; page <= 8; ++page)
        {
            w.setParameter ("pageNum", (float) page);
            w.tick();
            const auto image = w.render();
            w.writePng (image, "controls_" + juce::String (width) + "x" + juce::String (height) + "_page" + juce::String (page));

            const auto s = DesignScale (width, height).getScale();
            // The input meter shows about -10 dB: 17 segments; the top ones stay dark.
            const auto meter = w.child<VUMeter> ("inputMeter0").getBounds().toFloat();
            const auto segmentBrightness = [&] (int i) {
                // Segment i fills the i-th of 21 equal bands counted up from the meter's bottom,
                // and the sample point sits 3 scaled pixels above that band's lower edge.
                const auto y = meter.getBottom() - (float) (i + 1) * meter.getHeight() / 21.0f + 3.0f * s;
                return image.getPixelAt ((int) meter.getCentreX(), (int) y).getBrightness();
            };
            // Segments below the 17th are lit and must be bright, while those above it stay dark.
            for (int i : { 12, 14, 16 })
                EXPECT_GT (segmentBrightness (i), 0.6f) << "segment " << i;
            for (int i : { 18, 19, 20 })
                EXPECT_LT (segmentBrightness (i), 0.3f) << "segment " << i;

            const auto readout = w.child<juce::Label> ("stutterTimeFreeLabel").getBounds();
            int textPixels = 0; // the read-out's white text on the knob's dark face
            // Counts the bright pixels along one row through the read-out's vertical centre.
            for (int x = readout.getX(); x < readout.getRight(); ++x)
                textPixels += image.getPixelAt (x, readout.getCentreY()).getBrightness() > 0.8f ? 1 : 0;
            EXPECT_GT (textPixels, 5);
            EXPECT_EQ (w.child<juce::Label> ("refreshTimeBpmLabel").getText(), "1 BAR");
        }
    }
}
