/*
 * Tests the VU meter and the progress overlay: how a level maps to lit segments, how the peak
 * holds and then falls, what is painted and where, how bar rectangles scale and clamp, and which
 * changes cause a repaint. Every test that drives time stops the component's timer and calls
 * timerCallback itself, so each tick is counted exactly. Painted tests judge pixels of a snapshot
 * and also save it as a PNG to look at.
 */
#include <gtest/gtest.h>
#include <limits>
#include "editor/controls/ProgressIndicator.h"
#include "editor/controls/VUMeter.h"
#include "RepaintRecorder.h"
#include "TestImages.h"

namespace
{
// The colour tests use loose bounds so that blending at segment and bar edges does not change the
// verdict.
bool isWhitish (juce::Colour c) { return c.getAlpha() > 0 && c.getRed() > 200 && c.getGreen() > 200 && c.getBlue() > 200; }
bool isBlackish (juce::Colour c) { return c.getAlpha() > 0 && c.getRed() < 40 && c.getGreen() < 40 && c.getBlue() < 40; }
bool isRed (juce::Colour c) { return c.getAlpha() > 200 && c.getRed() > 200 && c.getGreen() < 40 && c.getBlue() < 60; }

// Centre pixel of segment i of a meter 10 x 210 at scale 1 (segments 10 apart from the bottom).
juce::Colour segmentColour (const juce::Image& image, int i)
{
    // x = 5 is the middle of the 10-pixel width; segment i's centre is 7 pixels above its bottom
    // edge, so segment 0 is read at y = 203 and segment 20 at y = 3.
    return image.getPixelAt (5, 210 - i * 10 - 7);
}
} // namespace

TEST (VUMeter, LevelToSegments)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Zero, negative, NaN and tiny levels light nothing; 0.001 (-60 dB) lights one segment, and
    // anything from a full-scale sine up, infinity included, saturates at 21.
    const struct { float level; int segments; } cases[] = {
        { 0.0f, 0 }, { -1.0f, 0 }, { nan, 0 }, { 1.0e-6f, 0 },
        { 0.001f, 1 },   // -60 dB + 3.27
        { 0.1f, 15 },    // -20 dB + 3.27
        { 0.5f, 20 },
        { 0.7071f, 21 }, // a full-scale sine
        { 1.0f, 21 }, { 4.0f, 21 }, { std::numeric_limits<float>::infinity(), 21 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (VUMeter::levelToSegments (c.level), c.segments) << "level " << c.level;
}

TEST (VUMeter, PeakHoldsThirtyTicksThenFallsTowardsTheLevel)
{
    VUMeter meter;
    meter.stopTimer();
    meter.setLevel (0.5f);
    // A lower level does not pull the peak down; the hold counter stays at its full 30 ticks.
    meter.setLevel (0.1f);
    EXPECT_FLOAT_EQ (meter.getPeak(), 0.5f);
    EXPECT_EQ (meter.getHoldCounter(), 30);

    for (int tick = 0; tick < 30; ++tick)
        meter.timerCallback();
    EXPECT_FLOAT_EQ (meter.getPeak(), 0.5f);
    EXPECT_EQ (meter.getHoldCounter(), 0);

    // Once the hold runs out the peak falls by 5% a tick: 0.5 * 0.95 = 0.475, then 0.475 * 0.95 =
    // 0.45125.
    meter.timerCallback();
    EXPECT_NEAR (meter.getPeak(), 0.475f, 1.0e-6f);
    meter.timerCallback();
    EXPECT_NEAR (meter.getPeak(), 0.45125f, 1.0e-6f);

    for (int tick = 0; tick < 200; ++tick)
        meter.timerCallback();
    // 200 more ticks would take 0.5 * 0.95^200 far below 0.1, so the peak stops at the current
    // level.
    EXPECT_FLOAT_EQ (meter.getPeak(), 0.1f); // never below the level

    meter.setLevel (0.3f); // a new peak restarts the hold
    EXPECT_FLOAT_EQ (meter.getPeak(), 0.3f);
    EXPECT_EQ (meter.getHoldCounter(), 30);

    // A NaN level is stored as 0 and leaves the peak untouched.
    meter.setLevel (std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (meter.getLevel(), 0.0f);
    EXPECT_FLOAT_EQ (meter.getPeak(), 0.3f);
}

TEST (VUMeter, PaintsLitSegmentsPeakMarkerAndRedTop)
{
    const struct { float level; float peak; int lit; int peakIndex; } cases[] = {
        { 0.0f, 0.0f, 0, 0 },    // silence: only the bottom segment, as the peak marker
        { 0.1f, 0.1f, 15, 15 },  // the peak sits on the lit column: nothing above
        { 0.1f, 0.5f, 15, 20 },
        { 1.0f, 1.0f, 21, 20 },
    };
    for (const auto& c : cases)
    {
        VUMeter meter;
        meter.stopTimer();
        meter.setBounds (0, 0, 10, 210);
        // The peak is set first and the level second, so cases whose peak is higher hold a marker
        // above the lit column.
        meter.setLevel (c.peak);
        meter.setLevel (c.level);
        const auto image = TestImages::snapshot (meter);
        TestImages::savePng (image, "vumeter-" + juce::String (c.level) + "-" + juce::String (c.peak) + ".png");

        for (int i = 1; i < VUMeter::numSegments; ++i) // segment 0 is too faint to judge by colour
        {
            // A segment counts as lit if it is below the level's count or is the peak marker's
            // segment.
            const bool lit = i < c.lit || i == c.peakIndex;
            const auto colour = segmentColour (image, i);
            if (lit && i == 20)
                EXPECT_TRUE (isRed (colour)) << "segment " << i << " level " << c.level;
            else if (lit)
                EXPECT_TRUE (isWhitish (colour)) << "segment " << i << " level " << c.level;
            else
                EXPECT_TRUE (isBlackish (colour)) << "segment " << i << " level " << c.level;
        }
        // Segment 19 is drawn fully opaque and segment 9 at about half alpha in every case, lit or
        // not.
        EXPECT_EQ (segmentColour (image, 19).getAlpha(), 255);
        EXPECT_NEAR (segmentColour (image, 9).getAlpha(), 128, 2);
    }
}

TEST (ProgressIndicator, BarAreasFollowScaleAndLimitedProgress)
{
    using Bar = ProgressIndicator::Bar;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A full bar is 137.2 wide at scale 1 and width scales with both factors: scale 2 at progress
    // 0.25 gives 2 * 137.2 * 0.25 = 68.6. Progress above 1 is clamped to 1, and below 0 or NaN
    // gives an empty bar.
    const struct { float scale; float progress; float width; } cases[] = {
        { 1.0f, 1.0f, 137.2f }, { 1.0f, 0.5f, 68.6f }, { 1.0f, 1.5f, 137.2f }, { 1.0f, -0.2f, 0.0f },
        { 1.0f, nan, 0.0f }, { 0.5f, 1.0f, 68.6f }, { 1.5f, 1.0f, 205.8f }, { 2.0f, 0.25f, 68.6f },
    };
    for (const auto& c : cases)
    {
        const auto left = ProgressIndicator::barArea (Bar::stutter, c.progress, c.scale);
        const auto right = ProgressIndicator::barArea (Bar::refresh, c.progress, c.scale);
        EXPECT_NEAR (left.getWidth(), c.width, 1.0e-3f);
        EXPECT_NEAR (right.getWidth(), c.width, 1.0e-3f);
        // Positions are those of the 800 x 600 layout times the scale.
        EXPECT_NEAR (left.getX(), 152.7f * c.scale, 1.0e-3f);
        EXPECT_NEAR (right.getX(), 514.05f * c.scale, 1.0e-3f);
        EXPECT_NEAR (left.getY(), 372.25f * c.scale, 1.0e-3f);
        EXPECT_NEAR (left.getHeight(), 5.85f * c.scale, 1.0e-3f);
    }

    ProgressIndicator overlay;
    overlay.setStutterProgress (1.5f);
    overlay.setRefreshProgress (-0.2f);
    EXPECT_EQ (overlay.getStutterProgress(), 1.0f);
    EXPECT_EQ (overlay.getRefreshProgress(), 0.0f);
    // The overlay sizes itself to 800 x 600 and lets every mouse click through, for itself and its
    // children.
    EXPECT_EQ (overlay.getWidth(), 800);
    EXPECT_EQ (overlay.getHeight(), 600);
    bool self = true, children = true;
    overlay.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self || children);
}

TEST (ProgressIndicator, PaintsBarsAtScale)
{
    ProgressIndicator overlay;
    overlay.stopTimer();
    overlay.setBounds (0, 0, 1200, 900);
    overlay.setScale (1.5f);
    overlay.setStutterProgress (1.0f);
    overlay.setRefreshProgress (0.5f);
    const auto image = TestImages::snapshot (overlay);
    TestImages::savePng (image, "progress-overlay-1200x900.png");

    // At scale 1.5 the bars run from 372.25 * 1.5 = 558.375 down by 5.85 * 1.5 = 8.775 to 567.15.
    const int y = 561; // inside 558.375 .. 567.15
    // Each bar edge is probed two pixels inside and outside: the left bar starts at 152.7 * 1.5
    // and runs 205.8 wide, the right starts at 514.05 * 1.5 and, at half progress, runs 102.9
    // wide.
    const struct { int x; bool white; } columns[] = {
        { 227, false }, { 231, true }, { 433, true }, { 437, false },   // left bar 229.05 .. 434.85
        { 769, false }, { 773, true }, { 872, true }, { 876, false },   // right bar 771.075 .. 873.975
    };
    for (const auto& c : columns)
        EXPECT_EQ (isWhitish (image.getPixelAt (c.x, y)), c.white) << "x " << c.x;
    // Just above and below the bar the overlay is fully transparent.
    EXPECT_EQ (image.getPixelAt (300, 555).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (300, 570).getAlpha(), 0);
}

// Fed every 16 ms, the meter redraws only when a segment lights or goes out, or the peak
// marker moves to another segment: once per segment the falling peak passes.
TEST (VUMeter, RepaintsOnlyWhenItsSegmentsMove)
{
    VUMeter meter;
    meter.stopTimer();
    meter.setBounds (0, 0, 10, 210);
    RepaintRecorder recorder (meter);

    meter.setLevel (0.1f); // 15 segments
    // The first level change repaints the whole meter.
    EXPECT_TRUE (recorder.covers (meter.getLocalBounds()));

    recorder.clear();
    // 0.1001 stays in segment 15, so neither the new peak nor its hold and fall back to 0.1 should
    // repaint.
    meter.setLevel (0.1001f); // the same segments, a new peak within the same segment
    for (int tick = 0; tick < 40; ++tick)
    {
        meter.setLevel (0.1f);
        meter.timerCallback();
    }
    EXPECT_TRUE (recorder.isEmpty());

    int repaints = 0;
    // Even after a full 30-tick hold, falling 5% a tick from about 0.1 to 0.01 takes about 45
    // ticks (0.95^45 is about 0.0995), so 100 ticks let the marker reach segment 8.
    meter.setLevel (0.01f); // 8 segments; the peak marker falls from segment 15 to 8
    for (int tick = 0; tick < 100; ++tick)
    {
        // The check comes before clear, so the first pass counts the repaint caused by the drop to
        // 0.01 itself.
        repaints += recorder.isEmpty() ? 0 : 1;
        recorder.clear();
        meter.setLevel (0.01f);
        meter.timerCallback();
    }
    EXPECT_EQ (meter.getSegments(), (VUMeter::Segments { 8, 8 }));
    EXPECT_EQ (repaints, 1 + (15 - 8)); // the level's drop, then each step of the peak marker
}

TEST (ProgressIndicator, RepaintsTheOldAndNewExtentOfAMovedBarOnly)
{
    using Bar = ProgressIndicator::Bar;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct { float scale, from, to; bool repaints; } cases[] = {
        { 1.0f, 0.0f, 0.5f, true }, { 1.0f, 0.5f, 0.75f, true }, { 1.0f, 0.9f, 0.1f, true }, // a new cycle
        { 1.5f, 0.25f, 0.3f, true }, { 0.5f, 0.3f, nan, true },
        { 1.0f, 0.5f, 0.5000001f, false }, // moves less than the renderer can show
        { 1.0f, 1.0f, 1.5f, false }, { 1.0f, 0.0f, -0.2f, false }, { 2.0f, 0.4f, 0.4f, false },
    };
    for (const auto& c : cases)
    {
        for (auto bar : { Bar::stutter, Bar::refresh })
        {
            SCOPED_TRACE (juce::String (c.scale) + ": " + juce::String (c.from) + " to " + juce::String (c.to));
            ProgressIndicator overlay;
            overlay.stopTimer();
            overlay.setBounds (0, 0, juce::roundToInt (800.0f * c.scale), juce::roundToInt (600.0f * c.scale));
            overlay.setScale (c.scale);
            const auto set = [&] (float p) { bar == Bar::stutter ? overlay.setStutterProgress (p) : overlay.setRefreshProgress (p); };
            set (c.from);

            // The recorder is attached after the first value is set, so only the second change's
            // repaints are seen.
            RepaintRecorder recorder (overlay);
            set (c.to);
            // Bars of one kind share a left edge, so the longer of the old and new clamped extents
            // covers both; a NaN target clamps to 0 and repaints down from the old length.
            const auto longer = juce::jmax (ProgressIndicator::limitProgress (c.from), ProgressIndicator::limitProgress (c.to));
            if (c.repaints)
                EXPECT_TRUE (recorder.covers (ProgressIndicator::barArea (bar, longer, c.scale).getSmallestIntegerContainer()))
                    << recorder.describe();
            else
                EXPECT_TRUE (recorder.isEmpty()) << recorder.describe();
        }
    }
}
