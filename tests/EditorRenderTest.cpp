#include <gtest/gtest.h>
#include "EditorHarness.h"
#include "editor/DesignScale.h"
#include "editor/controls/HorizontalSliderLookAndFeel.h"

namespace
{
namespace L = DesignLayout;

bool isWhite (juce::Colour c) { return c.getRed() > 235 && c.getGreen() > 235 && c.getBlue() > 235; }
bool isDark (juce::Colour c) { return c.getBrightness() < 0.3f; }
bool isLight (juce::Colour c) { return c.getBrightness() > 0.75f && ! isWhite (c); }

juce::Colour at (const juce::Image& image, float x, float y) { return image.getPixelAt ((int) x, (int) y); }

juce::Point<int> designPoint (const DesignScale& d, float x, float y)
{
    return { d.getOffsetX() + (int) (x * d.getScale()), d.getOffsetY() + (int) (y * d.getScale()) };
}

struct WindowSize
{
    int width, height;
};
const WindowSize renderSizes[] { { 400, 300 }, { 800, 600 }, { 1000, 600 }, { 1600, 1200 } };
} // namespace

// Every page at every size goes to the test artefacts, to be looked at; the probes check what
// the code draws over the skin and that the skin itself sits in the design area.
TEST (EditorRender, AllPagesAtAllSizes)
{
    EditorHarness h;
    h.playFor (0.25); // stutter 1/8 D and refresh 1/4 at 120 BPM: two thirds and one half through
    const auto stutter = h.getProcessor().engine.getStutterProgress();
    const auto refresh = h.getProcessor().engine.getRefreshProgress();
    ASSERT_GT (stutter, 0.3f);
    ASSERT_LT (stutter, 0.9f);
    ASSERT_GT (refresh, 0.3f);
    ASSERT_LT (refresh, 0.9f);

    for (auto size : renderSizes)
    {
        h.getEditor().setSize (size.width, size.height);
        const DesignScale d (size.width, size.height);
        const auto s = d.getScale();
        juce::Image previousPage;

        for (int page = 1; page <= 8; ++page)
        {
            SCOPED_TRACE (juce::String (size.width) + "x" + juce::String (size.height) + " page " + juce::String (page));
            h.setParameter ("pageNum", (float) page);
            h.getEditor().timerCallback(); // rebinds the slot knobs to the page, as the window's timer does
            const auto image = h.render();
            h.writePng (image, "editor_" + juce::String (size.width) + "x" + juce::String (size.height) + "_page" + juce::String (page));
            ASSERT_EQ (image.getWidth(), size.width);

            // Progress bars, as the tick handed them to the overlay: white up to their progress, the
            // dark track after it.
            const std::pair<const L::Box*, float> bars[] { { &L::stutterProgressBar, stutter }, { &L::refreshProgressBar, refresh } };
            for (auto [box, progress] : bars)
            {
                const auto r = d.placeExactly (*box);
                EXPECT_TRUE (isWhite (at (image, r.getX() + 2.0f * s, r.getCentreY())));
                EXPECT_TRUE (isWhite (at (image, r.getX() + r.getWidth() * progress - 3.0f * s, r.getCentreY())));
                EXPECT_TRUE (isDark (at (image, r.getX() + r.getWidth() * progress + 4.0f * s, r.getCentreY())));
            }

            // The skin: light panel, dark meter wells.
            const auto panel = designPoint (d, 400.0f, 415.0f);
            EXPECT_TRUE (isLight (image.getPixelAt (panel.x, panel.y)));
            for (auto x : { L::inputMeterX + 5.0f, L::outputMeterX + 5.0f })
            {
                const auto well = designPoint (d, x, 220.0f);
                EXPECT_TRUE (isDark (image.getPixelAt (well.x, well.y)));
            }

            // Slider thumbs (input, mix and output all at the middle or the end of their travel).
            const auto input = d.placeExactly (L::inputSlider);
            EXPECT_TRUE (isWhite (at (image, input.getCentreX() + 6.0f * s, input.getCentreY())));

            // Letterbox margins are filled, never left undrawn.
            if (d.getOffsetX() > 0)
            {
                EXPECT_TRUE (isDark (image.getPixelAt (d.getOffsetX() / 2, size.height / 2)));
            }

            // The skins differ between pages (module names and captions).
            if (previousPage.isValid())
            {
                const auto name = d.place ({ L::gearButtons[1].right(), L::gearButtons[1].y - 2.0f, 120.0f, 18.0f });
                int differing = 0;
                for (int y = name.getY(); y < name.getBottom(); ++y)
                    for (int x = name.getX(); x < name.getRight(); ++x)
                        differing += image.getPixelAt (x, y) != previousPage.getPixelAt (x, y) ? 1 : 0;
                EXPECT_GT (differing, 10);
            }
            previousPage = image;
        }
    }
}

// A knob whose Range twin sits above its value shows the green Range arc; at rest there is
// only the white pointer.
TEST (EditorRender, RangeArcOnSlotKnob)
{
    EditorHarness h;
    h.setParameter ("gateThreshold", -40.0f);
    h.setParameter ("gateThresholdRange", -10.0f);
    h.getEditor().setSize (800, 600);
    h.child<RangeKnobSlider> ("slotKnob0").setParameterIds ("gateThreshold", "gateThresholdRange");
    h.getEditor().showValueLabel (&h.child<HoverableLabel> ("inputValueLabel"));
    h.getEditor().showValueLabel (&h.child<HoverableLabel> ("slotValueLabel0"));
    const auto image = h.render();
    h.writePng (image, "editor_range_arc_and_labels");

    // Value labels are white tags with black text over the panel.
    const auto tag = h.child<HoverableLabel> ("inputValueLabel").getBounds();
    EXPECT_TRUE (isWhite (image.getPixelAt (tag.getX() + 3, tag.getCentreY())));
    int black = 0;
    for (int x = tag.getX() + 3; x < tag.getRight() - 3; ++x)
        black += image.getPixelAt (x, tag.getCentreY()).getBrightness() < 0.3f ? 1 : 0;
    EXPECT_GT (black, 3);

    const auto knob = h.child<RangeKnobSlider> ("slotKnob0").getBounds().toFloat();
    int green = 0;
    for (int y = (int) knob.getY(); y < (int) knob.getBottom(); ++y)
        for (int x = (int) knob.getX(); x < (int) knob.getRight(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            green += (c.getGreen() > 200 && c.getRed() < 60 && c.getBlue() < 60) ? 1 : 0;
        }
    EXPECT_GT (green, 40);
}
