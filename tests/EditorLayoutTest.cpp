/*
 * Checks how DesignScale maps boxes from the 800 x 600 design onto any window size. It applies one
 * uniform scale, centres the design with offsets when the aspect differs, and rounds each term of
 * a box separately. It also derives meter, label and status-line bounds. The editor tests then
 * resize a real editor through EditorHarness and expect every child's bounds and font to follow
 * the same DesignScale calculations. They also expect the resize limits to allow exactly the sizes
 * used here.
 */
#include <gtest/gtest.h>
#include <vector>
#include "EditorHarness.h"
#include "editor/DesignScale.h"

namespace
{
namespace L = DesignLayout;
using R = juce::Rectangle<int>;
} // namespace

TEST (DesignScale, ScaleAndOffsets)
{
    struct Case
    {
        int width, height;
        float scale;
        int ox, oy;
    };
    // The scale is the smaller of width / 800 and height / 600, and the spare space is split
    // evenly. At 1000 x 600 the scale is 1 and 200 spare pixels give an x offset of 100. At 400 x
    // 600 the scale is 0.5, so the design is 300 tall and the y offset is (600 - 300) / 2 = 150.
    const Case cases[] { { 800, 600, 1.0f, 0, 0 },   { 1600, 1200, 2.0f, 0, 0 }, { 1000, 600, 1.0f, 100, 0 },
                         { 400, 600, 0.5f, 0, 150 }, { 400, 300, 0.5f, 0, 0 },  { 1200, 900, 1.5f, 0, 0 },
                         { 801, 601, 801.0f / 800.0f, 0, 0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + "x" + juce::String (c.height));
        const DesignScale d (c.width, c.height);
        EXPECT_FLOAT_EQ (d.getScale(), c.scale);
        EXPECT_EQ (d.getOffsetX(), c.ox);
        EXPECT_EQ (d.getOffsetY(), c.oy);
    }
}

TEST (DesignScale, PlacesEachTermRoundedOnItsOwn)
{
    struct Case
    {
        int width, height;
        const L::Box* box;
        R expected;
    };
    // The offset is added after rounding. So the 1000 x 600 and 400 x 600 cases expect the offset
    // plus the box's value at scales 1 and 0.5.
    const Case cases[] {
        { 800, 600, &L::slotKnobs[0], { 110, 465, 42, 42 } },
        { 1600, 1200, &L::slotKnobs[0], { 220, 930, 84, 84 } },
        { 1600, 1200, &L::inputSlider, { 206, 1130, 259, 17 } },
        // At s = 0.5 the halves tie and go to even: 42.2 -> 21.1 -> 21, 465.2 -> 232.6 -> 233,
        // 25 -> 12.5 -> 12, 7 -> 3.5 -> 4.
        { 400, 300, &L::menuButton, { 125, 4, 12, 12 } },
        { 400, 300, &L::pageButtons[0], { 12, 233, 15, 15 } },
        { 400, 300, &L::presetBox, { 150, 4, 100, 12 } },
        { 1000, 600, &L::gearButtons[2], { 100 + 543, 433, 14, 14 } },
        { 400, 600, &L::stutterKnob, { 74, 150 + 65, 74, 74 } },
    };
    for (const auto& c : cases)
    {
        const DesignScale d (c.width, c.height);
        // The box's design x is printed only to tell the cases apart in a failure message.
        EXPECT_EQ (d.place (*c.box), c.expected) << c.width << "x" << c.height << " box at " << c.box->x;
    }
}

TEST (DesignScale, MetersLabelsAndStatusLine)
{
    const DesignScale d800 (800, 600);
    // Meters are indexed by side and channel. Channel 1 sits 12 right of channel 0 (10 wide plus a
    // gap of 2), and side 1 sits at the right edge.
    EXPECT_EQ (d800.meterBounds (0, 0), R (43, 117, 10, 210));
    EXPECT_EQ (d800.meterBounds (0, 1), R (55, 117, 10, 210));
    EXPECT_EQ (d800.meterBounds (1, 0), R (735, 117, 10, 210));
    EXPECT_EQ (d800.meterBounds (1, 1), R (747, 117, 10, 210));
    // This 200 x 30 box centred on the 800 x 600 window has its middle at x = 400.
    EXPECT_EQ (d800.statusLineBounds(), R (300, 250, 200, 30));

    const DesignScale d1600 (1600, 1200);
    EXPECT_EQ (d1600.meterBounds (0, 1), R (110, 235, 20, 420));
    EXPECT_EQ (d1600.meterBounds (1, 0), R (1469, 235, 20, 420));

    // The status line stays centred on the full width when the design is letterboxed.
    EXPECT_EQ (DesignScale (400, 600).statusLineBounds(), R (150, 150 + 125, 100, 15));

    // Slider labels: half width, centred, 25 units up; slot labels 1.2 knob heights down.
    const auto input = d800.place (L::inputSlider);
    // The input slider at 800 x 600 is 129 wide. Integer division gives a 64-wide label at x = 103
    // + 32 = 135.
    EXPECT_EQ (d800.sliderLabelBounds (input), R (103 + 129 / 4, 565 - 25, 129 / 2, 20));
    const auto knob = d800.place (L::slotKnobs[1]);
    // A knob's label spans twice the 42 width and is shifted left by one width; a mix knob's label
    // starts at the knob. The y value 465 + 50.4 truncates to 515.
    EXPECT_EQ (d800.slotLabelBounds (knob, false), R (342 - 42, (int) (465 + 1.2f * 42), 84, 20));
    EXPECT_EQ (d800.slotLabelBounds (knob, true), R (342, (int) (465 + 1.2f * 42), 84, 20));
}

TEST (EditorLayout, ResizeLimitsAndControlsFollowTheTable)
{
    EditorHarness h;
    auto& editor = h.getEditor();
    EXPECT_EQ (editor.getWidth(), 800);
    EXPECT_EQ (editor.getHeight(), 600);

    // Limits are half and double the design size. An aspect ratio of 0 means none is fixed, which
    // is why the letterboxed 1000 x 600 and 400 x 600 sizes can be set.
    auto* constrainer = editor.getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), 400);
    EXPECT_EQ (constrainer->getMinimumHeight(), 300);
    EXPECT_EQ (constrainer->getMaximumWidth(), 1600);
    EXPECT_EQ (constrainer->getMaximumHeight(), 1200);
    EXPECT_EQ (constrainer->getFixedAspectRatio(), 0.0);
    // The host resizes the window; no corner grip of our own over the popups.
    EXPECT_TRUE (editor.isResizable());
    EXPECT_EQ (editor.resizableCorner, nullptr);

    const std::pair<int, int> sizes[] { { 400, 300 }, { 800, 600 }, { 1000, 600 }, { 1600, 1200 }, { 1200, 900 }, { 400, 600 } };
    for (auto [w, hgt] : sizes)
    {
        // setSize lays out the children at once, so their bounds can be read straight after.
        editor.setSize (w, hgt);
        const DesignScale d (w, hgt);
        SCOPED_TRACE (juce::String (w) + "x" + juce::String (hgt));
        EXPECT_EQ (h.child<juce::Component> ("inputSlider").getBounds(), d.place (L::inputSlider));
        EXPECT_EQ (h.child<juce::Component> ("mixSlider").getBounds(), d.place (L::mixSlider));
        EXPECT_EQ (h.child<juce::Component> ("outputSlider").getBounds(), d.place (L::outputSlider));
        EXPECT_EQ (h.child<juce::Component> ("aiGenButton").getBounds(), d.place (L::aiGenButton));
        for (int k = 0; k < 3; ++k)
        {
            const auto n = juce::String (k);
            const auto knob = d.place (L::slotKnobs[k]);
            const auto mix = d.place (L::slotMixKnobs[k]);
            EXPECT_EQ (h.child<juce::Component> ("slotKnob" + n).getBounds(), knob);
            EXPECT_EQ (h.child<juce::Component> ("slotMixKnob" + n).getBounds(), mix);
            EXPECT_EQ (h.child<juce::Component> ("slotValueLabel" + n).getBounds(), d.slotLabelBounds (knob, false));
            EXPECT_EQ (h.child<juce::Component> ("slotMixValueLabel" + n).getBounds(), d.slotLabelBounds (mix, true));
        }
        EXPECT_EQ (h.child<juce::Component> ("inputValueLabel").getBounds(), d.sliderLabelBounds (d.place (L::inputSlider)));
        // The font height follows the scale: 6 at 400 x 300, 12 at 800 x 600 and 24 at 1600 x
        // 1200.
        EXPECT_FLOAT_EQ (h.child<juce::Label> ("mixValueLabel").getFont().getHeight(), 12.0f * d.getScale());
    }

    // Everything doubles from 800 x 600 to 1600 x 1200, give or take the rounding of each term.
    const char* ids[] { "inputSlider", "mixSlider", "outputSlider", "slotKnob0", "slotMixKnob2", "aiGenButton", "slotValueLabel1" };
    std::vector<R> small;
    editor.setSize (800, 600);
    for (auto* id : ids)
        small.push_back (h.child<juce::Component> (id).getBounds());
    // A tolerance of 1 covers rounding. A design value of 10.6 rounds to 11 at scale 1, but 21.2
    // rounds to 21 at scale 2, one short of 22.
    editor.setSize (1600, 1200);
    for (size_t i = 0; i < small.size(); ++i)
    {
        const auto large = h.child<juce::Component> (ids[i]).getBounds();
        EXPECT_NEAR (large.getX(), 2 * small[i].getX(), 1) << ids[i];
        EXPECT_NEAR (large.getY(), 2 * small[i].getY(), 1) << ids[i];
        EXPECT_NEAR (large.getWidth(), 2 * small[i].getWidth(), 1) << ids[i];
        EXPECT_NEAR (large.getHeight(), 2 * small[i].getHeight(), 1) << ids[i];
    }
}
