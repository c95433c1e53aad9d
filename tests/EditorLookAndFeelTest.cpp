/*
 * Tests the editor's custom look-and-feels and display font by drawing into freshly cleared ARGB
 * images and checking chosen pixels, pixel counts, label settings or font metrics. The helpers in
 * the anonymous namespace are shared by every test: blank gives a fully transparent canvas, so any
 * non-zero alpha was put there by the drawing under test. isWhite and isBlack use thresholds
 * rather than exact values, so anti-aliased edges still pass. Tests that attach a look-and-feel to
 * a component set it back to nullptr before they finish.
 */
#include <gtest/gtest.h>
#include "editor/DisplayFont.h"
#include "editor/controls/GearButtonLookAndFeel.h"
#include "editor/controls/HorizontalSliderLookAndFeel.h"
#include "editor/controls/LargeKnobLookAndFeel.h"
#include "editor/controls/PageNumButtonLookAndFeel.h"
#include "editor/controls/PresetDropdownLookAndFeel.h"
#include "editor/controls/SmallKnobLookAndFeel.h"
#include "editor/controls/SyncButtonLookAndFeel.h"

namespace
{
// The final true clears the image, so every pixel starts with alpha 0.
juce::Image blank (int w, int h) { return juce::Image (juce::Image::ARGB, w, h, true); }
bool isWhite (juce::Colour c) { return c.getAlpha() > 240 && c.getRed() > 240 && c.getGreen() > 240 && c.getBlue() > 240; }
bool isBlack (juce::Colour c) { return c.getAlpha() > 240 && c.getRed() < 20 && c.getGreen() < 20 && c.getBlue() < 20; }
// Counts near-white pixels, used both to prove something was drawn and to compare how much was
// drawn.
int countWhite (const juce::Image& image)
{
    int n = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            n += isWhite (image.getPixelAt (x, y)) ? 1 : 0;
    return n;
}
} // namespace

TEST (EditorLookAndFeels, SyncLampAtScale)
{
    SyncButtonLookAndFeel lf;
    lf.setScale (1.5f);
    juce::TextButton button;
    button.setSize (130, 27);
    // One button is reused for both states; only the toggle state changes between passes.
    for (bool on : { true, false })
    {
        button.setToggleState (on, juce::dontSendNotification);
        auto image = blank (130, 27);
        juce::Graphics g (image);
        lf.drawButtonBackground (g, button, {}, false, false);
        // Diameter 18 at (3, 3): centre (12, 12), a 3-pixel black ring at the edge.
        EXPECT_EQ (image.getPixelAt (12, 12), on ? SyncButtonLookAndFeel::accentRed : SyncButtonLookAndFeel::lampOffColour);
        EXPECT_TRUE (isBlack (image.getPixelAt (3, 12)));
        EXPECT_TRUE (isBlack (image.getPixelAt (12, 21)));
        // At x = 25 the pixel is past the ring's right edge at 12 + 9 = 21, so nothing may be
        // drawn there.
        EXPECT_EQ (image.getPixelAt (25, 12).getAlpha(), 0);
    }
}

TEST (EditorLookAndFeels, HorizontalSliderThumbStaysOnTheTrack)
{
    HorizontalSliderLookAndFeel lf;
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    slider.setLookAndFeel (&lf);
    // Track and background are made transparent so that only the white thumb leaves white pixels.
    lf.setColour (juce::Slider::trackColourId, juce::Colour (0x00000000));
    lf.setColour (juce::Slider::backgroundColourId, juce::Colour (0x00000000));
    lf.setColour (juce::Slider::thumbColourId, juce::Colour (0xffffffff));

    struct Case
    {
        float pos;
        int whiteAt, clearAt;
    };
    // x = 10, width 200, thumb 18.75 wide: left edge at 10 at the minimum, right edge at 210 at the maximum.
    for (auto c : { Case { 10.0f, 11, 8 }, Case { 210.0f, 208, 212 } })
    {
        auto image = blank (230, 20);
        juce::Graphics g (image);
        // The slider spans x = 10 to 210, and the slider position is passed in pixels in that same
        // range.
        lf.drawLinearSlider (g, 10, 0, 200, 20, c.pos, 0.0f, 0.0f, juce::Slider::LinearHorizontal, slider);
        EXPECT_TRUE (isWhite (image.getPixelAt (c.whiteAt, 10))) << c.pos;
        EXPECT_EQ (image.getPixelAt (c.clearAt, 10).getAlpha(), 0) << c.pos;
    }
    // Halfway, the thumb centre equals the position. Example: at the minimum the centre is 10 +
    // 18.75 / 2 = 19.375, at the maximum it is 210 − 9.375 = 200.625, and the midpoint of those is
    // 110.
    EXPECT_FLOAT_EQ (HorizontalSliderLookAndFeel::thumbCentreX (10.0f, 200.0f, 110.0f, 18.75f), 110.0f);

    auto image = blank (230, 20);
    juce::Graphics g (image);
    lf.drawLinearSlider (g, 10, 0, 200, 20, 110.0f, 0.0f, 0.0f, juce::Slider::LinearVertical, slider);
    EXPECT_EQ (countWhite (image), 0); // only the horizontal style draws
    // Detaches the look-and-feel before the test ends.
    slider.setLookAndFeel (nullptr);
}

TEST (EditorLookAndFeels, KnobIndicators)
{
    juce::Slider slider;
    LargeKnobLookAndFeel large;
    auto atMinimum = blank (150, 150);
    {
        juce::Graphics g (atMinimum);
        // The knob travels from 1.2π to 2.8π, so the value 0.5 lands at 2π, which is straight up.
        large.drawRotarySlider (g, 0, 0, 150, 150, 0.0f, juce::MathConstants<float>::pi * 1.2f,
                                juce::MathConstants<float>::pi * 2.8f, slider);
    }
    EXPECT_GT (countWhite (atMinimum), 0); // a sliver of arc even at the minimum
    auto atHalf = blank (150, 150);
    {
        juce::Graphics g (atHalf);
        large.drawRotarySlider (g, 0, 0, 150, 150, 0.5f, juce::MathConstants<float>::pi * 1.2f,
                                juce::MathConstants<float>::pi * 2.8f, slider);
    }
    // At half travel the arc must cover far more than the sliver drawn at the minimum.
    EXPECT_GT (countWhite (atHalf), 20 * countWhite (atMinimum));
    EXPECT_TRUE (isWhite (atHalf.getPixelAt (72, 6))); // up to straight up at the middle of the travel
    // Just right of the top the image must stay clear, so the arc stops at straight up rather than
    // running past it.
    EXPECT_EQ (atHalf.getPixelAt (80, 6).getAlpha(), 0);
    // The knob's centre stays transparent; the arc is drawn only at the rim.
    EXPECT_EQ (atHalf.getPixelAt (75, 75).getAlpha(), 0);

    SmallKnobLookAndFeel small;
    auto pointer = blank (42, 42);
    {
        juce::Graphics g (pointer);
        small.drawRotarySlider (g, 0, 0, 42, 42, 0.5f, juce::MathConstants<float>::pi * 1.2f,
                                juce::MathConstants<float>::pi * 2.8f, slider);
    }
    int strongest = 0;
    // Row 5 is scanned across x = 17 to 24 and the strongest alpha is kept, so anti-aliasing that
    // splits the pointer over two columns still passes.
    for (int x = 17; x < 25; ++x)
        strongest = juce::jmax (strongest, (int) pointer.getPixelAt (x, 5).getAlpha());
    EXPECT_GT (strongest, 150); // the pointer, straight up
    EXPECT_EQ (pointer.getPixelAt (21, 21).getAlpha(), 0);
    EXPECT_EQ (pointer.getPixelAt (5, 21).getAlpha(), 0);
}

TEST (EditorLookAndFeels, InvisibleButtonsDrawNothing)
{
    juce::TextButton button ("text");
    button.setSize (30, 30);
    GearButtonLookAndFeel gear;
    PageNumButtonLookAndFeel page;
    for (juce::LookAndFeel* lf : std::initializer_list<juce::LookAndFeel*> { &gear, &page })
    {
        button.setLookAndFeel (lf);
        const auto image = button.createComponentSnapshot (button.getLocalBounds());
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x)
                ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0);
        // Resets the button so the next pass, and the end of the test, leave no custom
        // look-and-feel attached.
        button.setLookAndFeel (nullptr);
    }
}

TEST (EditorLookAndFeels, PresetDropdown)
{
    PresetDropdownLookAndFeel lf;
    lf.setScale (2.0f);
    juce::ComboBox box;
    box.setSize (400, 50);
    juce::Label label;
    lf.positionComboBoxText (box, label);
    // The text area is the box inset by 5 on the left and on the right: 400 − 2 × 5 = 390 wide, at
    // full height.
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (5, 0, 390, 50));
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 24.0f);
    EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colours::black);
    EXPECT_EQ (label.getJustificationType(), juce::Justification::centredLeft);

    auto image = blank (200, 60);
    {
        juce::Graphics g (image);
        lf.drawPopupMenuBackground (g, 200, 60);
        // Arguments in order: not a separator, active, highlighted, not ticked, no submenu, with
        // the text "Reset".
        lf.drawPopupMenuItem (g, { 0, 0, 200, 25 }, false, true, true, false, false, "Reset", {}, nullptr, nullptr);
        // A separator row spanning y = 25 to 35, drawn over the white background.
        lf.drawPopupMenuItem (g, { 0, 25, 200, 10 }, true, true, false, false, false, {}, {}, nullptr, nullptr);
    }
    // Pixel (0, 40) lies below both items, so its black can only come from the menu background's
    // frame.
    EXPECT_TRUE (isBlack (image.getPixelAt (0, 40)));      // the frame
    EXPECT_TRUE (isWhite (image.getPixelAt (100, 50)));    // the background
    const auto highlighted = image.getPixelAt (190, 12);   // pale blue over white
    EXPECT_GT (highlighted.getBlue(), highlighted.getRed());
    EXPECT_LT (highlighted.getRed(), 250);
    EXPECT_EQ (image.getPixelAt (100, 30), juce::Colour (0xff808080)); // separator, inset 2
    // The separator starts 2 pixels in from the left, so x = 1 still shows the white background.
    EXPECT_TRUE (isWhite (image.getPixelAt (1, 30)));
}

TEST (EditorLookAndFeels, DisplayFontMadeOnce)
{
    const auto first = DisplayFont::getTypeface();
    ASSERT_NE (first, nullptr);
    // Both calls must return the same typeface object, so the font is built only once.
    EXPECT_EQ (first.get(), DisplayFont::getTypeface().get());
    EXPECT_TRUE (first->getName().containsIgnoreCase ("Spartan"));
    const auto font = DisplayFont::make (36.0f, 0.3f);
    EXPECT_FLOAT_EQ (font.getHeight(), 36.0f);
    EXPECT_FLOAT_EQ (font.getExtraKerningFactor(), 0.3f);
    // A positive width shows the typeface really supplies glyphs for the text.
    EXPECT_GT (font.getStringWidthFloat ("1/8 D"), 0.0f);
}

TEST (EditorLookAndFeels, DisplayFontSameSizeOnEverySystem)
{
    // The font's line is its hhea ascender and descender, 1400 + 440 of its 2000 units per em, on
    // every system (Windows would otherwise take its far taller Windows metrics); its capitals
    // stand 1320 units tall.
    const auto font = DisplayFont::make (100.0f, 0.0f);
    // Example: at height 100 the ascent is 100 × 1400 / 1840 ≈ 76.09 and the descent is 100 × 440
    // / 1840 ≈ 23.91.
    EXPECT_NEAR (font.getAscent(), 100.0f * 1400.0f / 1840.0f, 0.01f);
    EXPECT_NEAR (font.getDescent(), 100.0f * 440.0f / 1840.0f, 0.01f);
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, "H", 0.0f, 0.0f);
    juce::Path outline;
    glyphs.createPath (outline);
    // The capital H should be 100 × 1320 / 1840 ≈ 71.74 tall; the text is laid out with its
    // baseline at y = 0.
    EXPECT_NEAR (outline.getBounds().getHeight(), 100.0f * 1320.0f / 1840.0f, 0.5f);
    EXPECT_NEAR (outline.getBounds().getBottom(), 0.0f, 0.5f); // standing on the baseline
}
