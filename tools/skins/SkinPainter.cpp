/*
 * Paints every static part of the plug-in window into a Graphics context in design units taken
 * from DesignLayout, so the caller sets the pixel scale. paintPage lays down a fixed sequence of
 * layers, each drawn over the last, and the two popup methods share paintPopupFrame for the veil,
 * shadow, panel and close mark. The helpers in the anonymous namespace only draw shapes, and most
 * of them use the colour the caller has already set. All text goes through font(), which builds
 * each font from the one typeface the object keeps.
 */
#include "SkinPainter.h"
#include "editor/DesignLayout.h"

namespace
{
using juce::Colour;
using juce::Rectangle;
namespace L = DesignLayout;

// Palette: a light panel for the black texts the plug-in draws, near-black fields for its white ones.
const Colour panelTop (0xffefede8);
// panelTop and this colour are the two ends of the vertical gradient that paintPanel spreads over
// the whole design area.
const Colour panelBottom (0xffdcd9d2);
// Fills the top strip of the panel, 39 units tall, above the preset bar's groove line.
const Colour headerBand (0xffe2dfd8);
const Colour frameFill (0xffe6e3dc);
const Colour ink (0xff25272c);
const Colour field (0xff1b1c20);
// fieldRaised and field are the top and bottom of the gradient on every dark disc, both knob faces
// and round buttons.
const Colour fieldRaised (0xff2c2e34);
// Fills the ring under each knob's value arc and the inside of each progress bar.
const Colour track (0xff3e4148);
// Used only for the short bars under the main title and the popup title.
const Colour accent (0xffff0021);

// JUCE's default rotary travel, which the knobs keep.
constexpr float rotaryStart = juce::MathConstants<float>::pi * 1.2f;
// JUCE measures these angles clockwise from twelve o'clock. The travel runs from 1.2π (216°) to
// 2.8π (144° after a full turn), a span of 288° with a 72° gap centred on the bottom. The tick
// marks and every track ring follow this span.
constexpr float rotaryEnd = juce::MathConstants<float>::pi * 2.8f;

struct SlotCaption
{
    // Drawn to the right of the slot's gear icon.
    const char* module;
    // Drawn under the slot's main knob; the second knob is always captioned MIX.
    const char* knob;
};

// Module names and the main knob's caption, page by page.
const SlotCaption slotCaptions[L::numPages][L::numSlots] {
    { { "GATE", "THRESH" }, { "SIDECHAIN", "VOL" }, { "FADE", "VOL" } },
    { { "LO PASS", "FREQ" }, { "HI PASS", "FREQ" }, { "PHONE", "PEAK" } },
    { { "SATURATE", "DRIVE" }, { "DISTORT", "DRIVE" }, { "EXCITE", "FREQ" } },
    { { "BITCRUSH", "BIT" }, { "LOFI", "DEGRADE" }, { "VINYL", "AGE" } },
    { { "VIBRATO", "RATE" }, { "TREMOLO", "SPEED" }, { "TAPESIM", "WOW" } },
    { { "CHORUS", "DEPTH" }, { "FLANGER", "DEPTH" }, { "PHASER", "DEPTH" } },
    { { "DEESS", "FREQ" }, { "DELAY", "TIME" }, { "REVERB", "TAIL" } },
    { { "SPREAD", "WIDTH" }, { "COMP", "THRESH" }, { "LIMITER", "THRESH" } },
};

// Copies a layout box straight into a float rectangle, with no rounding.
Rectangle<float> rect (const L::Box& b) { return { b.x, b.y, b.w, b.h }; }

// Stacks four ellipses, each 1 unit larger in radius and shifted further down, with alpha falling
// by 0.015 per step. Where they overlap the shadow gets darker, so it fades out from the middle.
// Example: i = 3 adds 4 to the radius, shifts it 3.0 down and uses alpha 0.025.
void softShadow (juce::Graphics& g, juce::Point<float> centre, float radius)
{
    for (int i = 0; i < 4; ++i)
    {
        const auto grow = 1.0f + (float) i;
        g.setColour (juce::Colours::black.withAlpha (0.07f - 0.015f * (float) i));
        g.fillEllipse (Rectangle<float> (2.0f * (radius + grow), 2.0f * (radius + grow))
                           .withCentre (centre.translated (0.0f, 1.5f + 0.5f * (float) i)));
    }
}

// The gradient runs from the disc's top edge to its bottom edge, so the same colours shade a disc
// of any size the same way.
void fillDisc (juce::Graphics& g, juce::Point<float> centre, float radius, Colour top, Colour bottom)
{
    const auto r = Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre);
    g.setGradientFill (juce::ColourGradient (top, r.getX(), r.getY(), bottom, r.getX(), r.getBottom(), false));
    g.fillEllipse (r);
}

// Fills a pie segment over the rotary travel, so the ring leaves the same gap at the bottom as the
// knob's value arc. innerProportion is the size of the hole as a fraction of the radius.
void fillRing (juce::Graphics& g, juce::Point<float> centre, float radius, float innerProportion, Colour colour)
{
    juce::Path p;
    p.addPieSegment (Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre),
                     rotaryStart, rotaryEnd, innerProportion);
    g.setColour (colour);
    g.fillPath (p);
}

// Paint order matters, because each layer covers the one before it: shadow, face at the full
// half-width, track ring, cap, then a faint rim line on the cap. The caller chooses the ring
// radius, the ring's hole fraction and the cap radius.
void drawKnobBody (juce::Graphics& g, const L::Box& box, float ringRadius, float ringInner, float capRadius)
{
    const juce::Point<float> c (box.centreX(), box.centreY());
    const auto outer = box.w * 0.5f;
    softShadow (g, c, outer);
    fillDisc (g, c, outer, fieldRaised, field);
    fillRing (g, c, ringRadius, ringInner, track);
    fillDisc (g, c, capRadius, Colour (0xff34363c), Colour (0xff1f2024));
    g.setColour (juce::Colours::white.withAlpha (0.08f));
    g.drawEllipse (Rectangle<float> (2.0f * capRadius, 2.0f * capRadius).withCentre (c), 0.6f);
}

// Draws a V shape size tall and size/2 wide, stroked in the current colour. With pointsLeft, dx is
// positive, so both ends sit at c.x + size/4 and the tip sits at c.x − size/4.
void drawChevron (juce::Graphics& g, juce::Point<float> c, float size, bool pointsLeft, float thickness)
{
    const auto dx = pointsLeft ? size * 0.5f : -size * 0.5f;
    juce::Path p;
    p.startNewSubPath (c.x + dx * 0.5f, c.y - size * 0.5f);
    p.lineTo (c.x - dx * 0.5f, c.y);
    p.lineTo (c.x + dx * 0.5f, c.y + size * 0.5f);
    g.strokePath (p, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

// Walks 32 points at steps of 11.25°. The first two of every four lie on the outer radius and the
// last two on the inner one (72%), which makes 8 square-ish teeth.
void drawGear (juce::Graphics& g, Rectangle<float> r)
{
    const auto c = r.getCentre();
    const auto outer = r.getWidth() * 0.5f;
    const auto inner = outer * 0.72f;
    juce::Path gear;
    constexpr int teeth = 8;
    for (int i = 0; i < teeth * 4; ++i)
    {
        const auto angle = juce::MathConstants<float>::twoPi * (float) i / (float) (teeth * 4);
        const auto radius = (i % 4 < 2) ? outer : inner;
        const auto pt = c.getPointOnCircumference (radius, angle);
        if (i == 0)
            gear.startNewSubPath (pt);
        else
            gear.lineTo (pt);
    }
    gear.closeSubPath();
    // The centre ellipse has a diameter of 0.7 × outer. Even-odd filling turns it into a hole,
    // whichever direction either sub-path winds.
    gear.addEllipse (Rectangle<float> (outer * 0.7f, outer * 0.7f).withCentre (c));
    gear.setUsingNonZeroWinding (false);
    g.setColour (ink);
    g.fillPath (gear);
}

// Makes a four-pointed star from quadratic curves whose control points sit only w (12% of size)
// from the centre, which pinches the sides inward. A small dot is added up and to the right of the
// star. It fills in the current colour.
void drawSparkle (juce::Graphics& g, juce::Point<float> c, float size)
{
    juce::Path p;
    const auto s = size * 0.5f, w = size * 0.12f;
    p.startNewSubPath (c.x, c.y - s);
    p.quadraticTo (c.x + w, c.y - w, c.x + s, c.y);
    p.quadraticTo (c.x + w, c.y + w, c.x, c.y + s);
    p.quadraticTo (c.x - w, c.y + w, c.x - s, c.y);
    p.quadraticTo (c.x - w, c.y - w, c.x, c.y - s);
    p.closeSubPath();
    g.fillPath (p);
    const auto small = juce::Point<float> (c.x + s * 0.75f, c.y - s * 0.7f);
    g.fillEllipse (Rectangle<float> (size * 0.16f, size * 0.16f).withCentre (small));
}

// Six arms 60° apart. Each arm has two side branches that start 60% of the way out, are 0.3 r long
// and lean 0.7 rad to either side of the arm. The stroke width is 8% of size.
void drawSnowflake (juce::Graphics& g, juce::Point<float> c, float size)
{
    const auto r = size * 0.5f;
    juce::Path p;
    for (int arm = 0; arm < 6; ++arm)
    {
        const auto a = juce::MathConstants<float>::pi / 3.0f * (float) arm;
        const auto tip = c.getPointOnCircumference (r, a);
        p.startNewSubPath (c);
        p.lineTo (tip);
        const auto mid = c.getPointOnCircumference (r * 0.6f, a);
        p.startNewSubPath (mid);
        p.lineTo (mid.getPointOnCircumference (r * 0.3f, a - 0.7f));
        p.startNewSubPath (mid);
        p.lineTo (mid.getPointOnCircumference (r * 0.3f, a + 0.7f));
    }
    g.strokePath (p, juce::PathStrokeType (size * 0.08f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

// The circle is inset 1.5 units from r, and the cross is inset 8 units on every side of r.
void drawCloseMark (juce::Graphics& g, Rectangle<float> r)
{
    g.setColour (ink);
    g.drawEllipse (r.reduced (1.5f), 1.4f);
    const auto x = r.reduced (8.0f);
    juce::Path p;
    p.startNewSubPath (x.getTopLeft());
    p.lineTo (x.getBottomRight());
    p.startNewSubPath (x.getTopRight());
    p.lineTo (x.getBottomLeft());
    g.strokePath (p, juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace

SkinPainter::SkinPainter (juce::Typeface::Ptr displayTypeface) : typeface (std::move (displayTypeface)) {}

// Every piece of text uses the stored typeface. Only the height and the extra kerning factor
// change between calls.
juce::Font SkinPainter::font (float height, float kerning) const
{
    return juce::Font (typeface).withHeight (height).withExtraKerningFactor (kerning);
}

// The panel comes first because it fills the whole area. Every later layer draws over it. The page
// is clamped to 1..numPages before paintSlots uses it to index slotCaptions, so for example page 0
// paints as page 1.
void SkinPainter::paintPage (juce::Graphics& g, int page) const
{
    paintPanel (g);
    paintPresetBar (g);
    paintTitle (g);
    paintMeterWells (g);
    paintTimeSection (g);
    paintCentreButtons (g);
    paintSlots (g, juce::jlimit (1, L::numPages, page));
    paintPageArrows (g);
    paintSliderTracks (g);
}

// Below the 39-unit header band, a dark 0.6-unit line and then a white 0.6-unit line just under it
// make a groove.
void SkinPainter::paintPanel (juce::Graphics& g) const
{
    const Rectangle<float> all (L::designWidth, L::designHeight);
    g.setGradientFill (juce::ColourGradient (panelTop, 0.0f, 0.0f, panelBottom, 0.0f, L::designHeight, false));
    g.fillRect (all);

    g.setColour (headerBand);
    g.fillRect (all.withHeight (39.0f));
    g.setColour (ink.withAlpha (0.14f));
    g.fillRect (0.0f, 39.0f, L::designWidth, 0.6f);
    g.setColour (juce::Colours::white.withAlpha (0.6f));
    g.fillRect (0.0f, 39.6f, L::designWidth, 0.6f);
}

void SkinPainter::paintPresetBar (juce::Graphics& g) const
{
    // The bar spans from the menu button to the next-preset button, with 2 extra units on each
    // side.
    const auto bar = rect (L::menuButton).getUnion (rect (L::nextPresetButton)).expanded (2.0f, 2.0f);
    g.setColour (juce::Colour (0xfffbfaf8));
    g.fillRoundedRectangle (bar, 5.0f);
    g.setColour (ink.withAlpha (0.35f));
    g.drawRoundedRectangle (bar, 5.0f, 0.9f);

    g.setColour (ink.withAlpha (0.18f));
    // A faint divider sits on the left edge of each of these four boxes.
    for (auto x : { L::savePresetButton.x, L::presetBox.x, L::previousPresetButton.x, L::nextPresetButton.x })
        g.fillRect (x - 0.3f, bar.getY() + 4.0f, 0.6f, bar.getHeight() - 8.0f);

    g.setColour (ink);
    const auto menu = rect (L::menuButton).reduced (7.0f, 8.0f);
    // Three 1.6-unit lines at offsets i × (h − 1.6)/2, so the last one ends exactly at the bottom.
    // Example: h = 10 gives tops at 0, 4.2 and 8.4.
    for (int i = 0; i < 3; ++i)
        g.fillRoundedRectangle (menu.getX(), menu.getY() + (float) i * (menu.getHeight() - 1.6f) * 0.5f,
                                menu.getWidth(), 1.6f, 0.8f);

    // A save icon made of an outline, a filled strip along the top and an open rectangle at the
    // bottom.
    const auto save = rect (L::savePresetButton).reduced (7.0f);
    g.drawRoundedRectangle (save, 1.5f, 1.3f);
    g.fillRect (save.getX() + 2.5f, save.getY(), save.getWidth() - 5.0f, 3.5f);
    g.drawRect (save.getX() + 2.5f, save.getBottom() - 4.5f, save.getWidth() - 5.0f, 4.5f, 1.0f);

    // The drop-down triangle sits 10 units in from the preset box's right edge.
    const auto arrowCentre = juce::Point<float> (L::presetBox.right() - 10.0f, L::presetBox.centreY());
    juce::Path arrow;
    arrow.addTriangle (arrowCentre.translated (-3.5f, -1.8f), arrowCentre.translated (3.5f, -1.8f),
                       arrowCentre.translated (0.0f, 2.2f));
    g.fillPath (arrow);

    drawChevron (g, rect (L::previousPresetButton).getCentre(), 8.0f, true, 1.6f);
    drawChevron (g, rect (L::nextPresetButton).getCentre(), 8.0f, false, 1.6f);

    g.setColour (ink.withAlpha (0.75f));
    g.setFont (font (11.0f, 0.25f));
    // These text boxes run from y 7 to 32, which keeps them inside the 39-unit header band.
    g.drawText ("PELLOMAR", Rectangle<float> (24.0f, 7.0f, 150.0f, 25.0f), juce::Justification::centredLeft);
    g.drawText ("BEAT REPEATER", Rectangle<float> (626.0f, 7.0f, 150.0f, 25.0f), juce::Justification::centredRight);
}

void SkinPainter::paintTitle (juce::Graphics& g) const
{
    const Rectangle<float> title (300.0f, 150.0f, 200.0f, 36.0f);
    g.setColour (ink);
    g.setFont (font (34.0f, 0.08f));
    g.drawText ("TRELLION", title, juce::Justification::centred);
    g.setColour (accent);
    // A 26 × 2 accent bar centred 4 units below the title box. The subtitle starts 9 units below
    // it.
    g.fillRect (Rectangle<float> (26.0f, 2.0f).withCentre ({ title.getCentreX(), title.getBottom() + 4.0f }));
    g.setColour (ink.withAlpha (0.6f));
    g.setFont (font (9.5f, 0.35f));
    g.drawText ("STUTTER  ENGINE", title.withY (title.getBottom() + 9.0f).withHeight (12.0f), juce::Justification::centred);
}

void SkinPainter::paintMeterWells (juce::Graphics& g) const
{
    for (auto x : { L::inputMeterX, L::outputMeterX })
    {
        // The well wraps both meter bars and the gap between them, with a 4-unit margin. Its width
        // is 2 × meterWidth + meterGap + 8.
        const Rectangle<float> well (x - 4.0f, L::meterY - 4.0f, 2.0f * L::meterWidth + L::meterGap + 8.0f, L::meterHeight + 8.0f);
        g.setColour (juce::Colours::white.withAlpha (0.7f));
        // The white outline is shifted 0.8 down and drawn before the fill, so only its lower edge
        // shows, as a highlight under the well.
        g.drawRoundedRectangle (well.translated (0.0f, 0.8f), 4.0f, 0.8f);
        g.setColour (field);
        g.fillRoundedRectangle (well, 4.0f);
        g.setColour (ink.withAlpha (0.8f));
        g.setFont (font (9.5f, 0.2f));
        // A well whose x is below 400 is captioned IN; any other is captioned OUT.
        g.drawText (x < 400.0f ? "IN" : "OUT", well.withY (well.getBottom() + 5.0f).withHeight (11.0f).expanded (10.0f, 0.0f),
                    juce::Justification::centred);
    }
}

void SkinPainter::paintTimeSection (juce::Graphics& g) const
{
    const L::Box knobs[] { L::stutterKnob, L::refreshKnob };
    const L::Box syncs[] { L::stutterSyncButton, L::refreshSyncButton };
    const L::Box bars[] { L::stutterProgressBar, L::refreshProgressBar };
    const char* captions[] { "STUTTER", "REFRESH" };
    const char* barCaptions[] { "SLICE", "CYCLE" };

    for (int i = 0; i < 2; ++i)
    {
        const auto& knob = knobs[i];
        const auto c = juce::Point<float> (knob.centreX(), knob.centreY());

        g.setColour (ink.withAlpha (0.45f));
        // Draws 11 ticks over the travel. Ticks 0, 5 and 10 reach 8 units past the knob's edge
        // instead of 6 and are drawn thicker.
        for (int t = 0; t <= 10; ++t)
        {
            const auto a = rotaryStart + (rotaryEnd - rotaryStart) * (float) t / 10.0f;
            g.drawLine (juce::Line<float> (c.getPointOnCircumference (knob.w * 0.5f + 3.0f, a),
                                           c.getPointOnCircumference (knob.w * 0.5f + (t % 5 == 0 ? 8.0f : 6.0f), a)),
                        t % 5 == 0 ? 1.3f : 0.9f);
        }

        // The value arc is drawn over this track by the knob: radius 0.95 of the whole half-width.
        const auto arcRadius = std::floor (knob.w * 0.5f) * 0.95f;
        // The track ring's outer edge is arcRadius and its hole is 90% of that, with the cap at
        // 84%. Example: w = 101 gives floor(50.5) = 50, so arcRadius is 47.5, the ring spans 42.75
        // to 47.5 and the cap radius is 39.9.
        drawKnobBody (g, knob, arcRadius, 0.9f, arcRadius * 0.84f);

        g.setColour (ink);
        g.setFont (font (17.0f, 0.22f));
        g.drawText (captions[i], Rectangle<float> (knob.x, knob.y - 27.0f, knob.w, 18.0f), juce::Justification::centred);

        const auto sync = rect (syncs[i]);
        g.setColour (ink.withAlpha (0.1f));
        g.fillRoundedRectangle (sync, sync.getHeight() * 0.5f);
        g.setColour (ink);
        g.setFont (font (11.5f, 0.25f));
        // The text is trimmed on the left by two lamp insets, one lamp diameter and 4 more units,
        // so it stays clear of the lamp's place.
        g.drawText ("SYNC", sync.withTrimmedLeft (L::syncLampInset * 2.0f + L::syncLampDiameter + 4.0f).withTrimmedRight (8.0f),
                    juce::Justification::centred);

        const auto bar = rect (bars[i]);
        g.setColour (field);
        // A dark surround 4 units wider and 5.5 units taller on each side, with the plain track
        // drawn inside it.
        g.fillRoundedRectangle (bar.expanded (4.0f, 5.5f), 4.0f);
        g.setColour (track);
        g.fillRect (bar);
        g.setColour (ink.withAlpha (0.6f));
        g.setFont (font (8.5f, 0.3f));
        g.drawText (barCaptions[i], bar.withY (bar.getBottom() + 8.5f).withHeight (10.0f), juce::Justification::centred);
    }
}

void SkinPainter::paintCentreButtons (juce::Graphics& g) const
{
    const L::Box buttons[] { L::aiGenButton, L::freezeButton };
    const char* captions[] { "AI GEN", "FREEZE" };
    for (int i = 0; i < 2; ++i)
    {
        const auto box = rect (buttons[i]);
        // The disc's centre is fixed 18 units below the box top, with radius 17. The rim ellipse
        // has radius 16.5, so it lies just inside the disc's edge.
        const auto c = juce::Point<float> (box.getCentreX(), box.getY() + 18.0f);
        softShadow (g, c, 17.0f);
        fillDisc (g, c, 17.0f, fieldRaised, field);
        g.setColour (juce::Colours::white.withAlpha (0.08f));
        g.drawEllipse (Rectangle<float> (33.0f, 33.0f).withCentre (c), 0.6f);
        g.setColour (juce::Colours::white);
        // The first button, AI GEN, gets the sparkle, and the second, FREEZE, gets the snowflake.
        if (i == 0)
            drawSparkle (g, c, 17.0f);
        else
            drawSnowflake (g, c, 18.0f);

        g.setColour (ink);
        g.setFont (font (9.0f, 0.2f));
        g.drawText (captions[i], box.withTop (box.getBottom() - 10.5f).expanded (8.0f, 0.0f), juce::Justification::centred);
    }
}

void SkinPainter::paintSlots (juce::Graphics& g, int page) const
{
    for (int k = 0; k < L::numSlots; ++k)
    {
        const auto gear = rect (L::gearButtons[k]);
        const auto& knob = L::slotKnobs[k];
        const auto& mix = L::slotMixKnobs[k];
        // The frame reaches 40 units past the main knob's left edge and 40 past the mix knob's
        // right edge, at a fixed y of 427. Example: knob.x 100 and mix right 260 give x 60 and
        // width 240.
        const Rectangle<float> frame (knob.x - 40.0f, 427.0f, mix.right() - knob.x + 80.0f, 103.0f);

        g.setColour (juce::Colours::white.withAlpha (0.7f));
        // Drawn before the fill, as in the meter wells, so only the bottom edge shows as a
        // highlight.
        g.drawRoundedRectangle (frame.translated (0.0f, 0.8f), 8.0f, 0.8f);
        g.setColour (frameFill);
        g.fillRoundedRectangle (frame, 8.0f);
        g.setColour (ink.withAlpha (0.22f));
        g.drawRoundedRectangle (frame, 8.0f, 0.8f);
        g.setColour (ink.withAlpha (0.12f));
        g.fillRect (frame.getX() + 8.0f, 454.0f, frame.getWidth() - 16.0f, 0.6f);

        drawGear (g, gear);

        // page − 1 picks the row. This relies on paintPage's clamp to keep the index in range.
        const auto& caption = slotCaptions[page - 1][k];
        g.setColour (ink);
        g.setFont (font (14.0f, 0.18f));
        g.drawText (caption.module, Rectangle<float> (gear.getRight() + 7.0f, gear.getY() - 2.0f, 130.0f, 18.0f),
                    juce::Justification::centredLeft);

        // Looping over pointers lets box == &knob pick out the main knob for its caption. Both
        // knobs use a radius of 95% of the half-width, with a ring hole of 0.6 and a cap of 0.55.
        for (const auto* box : { &knob, &mix })
        {
            const auto radius = box->w * 0.5f * 0.95f;
            drawKnobBody (g, *box, radius, 0.6f, radius * 0.55f);
            g.setColour (ink.withAlpha (0.85f));
            g.setFont (font (10.0f, 0.2f));
            g.drawText (box == &knob ? caption.knob : "MIX",
                        Rectangle<float> (box->x - 14.0f, box->bottom() + 4.0f, box->w + 28.0f, 12.0f),
                        juce::Justification::centred);
        }
    }
}

void SkinPainter::paintPageArrows (juce::Graphics& g) const
{
    for (int i = 0; i < 2; ++i)
    {
        const auto box = rect (L::pageButtons[i]);
        softShadow (g, box.getCentre(), box.getWidth() * 0.5f);
        fillDisc (g, box.getCentre(), box.getWidth() * 0.5f, fieldRaised, field);
        g.setColour (juce::Colours::white);
        // The first button gets a left-pointing chevron nudged 1 unit left, and the second a
        // right-pointing one nudged 1 unit right.
        drawChevron (g, box.getCentre().translated (i == 0 ? -1.0f : 1.0f, 0.0f), 11.0f, i == 0, 2.2f);
    }
}

void SkinPainter::paintSliderTracks (juce::Graphics& g) const
{
    const L::Box sliders[] { L::inputSlider, L::mixSlider, L::outputSlider };
    const char* captions[] { "IN", "MIX", "OUT" };
    for (int i = 0; i < 3; ++i)
    {
        const auto box = rect (sliders[i]);
        const auto cy = box.getCentreY();
        // The groove extends 3 units past each end of the slider and is 12 units tall. Its corner
        // radius of 6 equals half its height, which makes a pill shape. The 4-unit dark track sits
        // centred inside it.
        const Rectangle<float> groove (box.getX() - 3.0f, cy - 6.0f, box.getWidth() + 6.0f, 12.0f);
        g.setColour (ink.withAlpha (0.1f));
        g.fillRoundedRectangle (groove, 6.0f);
        g.setColour (field);
        g.fillRoundedRectangle (box.getX(), cy - 2.0f, box.getWidth(), 4.0f, 2.0f);

        g.setColour (ink.withAlpha (0.85f));
        g.setFont (font (10.0f, 0.25f));
        g.drawText (captions[i], Rectangle<float> (box.getX(), groove.getBottom() + 3.0f, box.getWidth(), 12.0f),
                    juce::Justification::centred);
    }
}

void SkinPainter::paintPopupFrame (juce::Graphics& g, Rectangle<float> panel, Rectangle<float> close) const
{
    // The veil covers the whole clip area. Then six shadow layers, each 1.5 units larger with a
    // 1-unit larger corner radius and shifted 3 down, build up darker where they overlap. The
    // white panel goes on top.
    g.fillAll (Colour (L::popupVeilArgb));
    for (int i = 0; i < 6; ++i)
    {
        g.setColour (juce::Colours::black.withAlpha (0.08f));
        g.fillRoundedRectangle (panel.expanded (2.0f + (float) i * 1.5f).translated (0.0f, 3.0f), 14.0f + (float) i);
    }
    g.setColour (juce::Colours::white);
    g.fillRoundedRectangle (panel, 12.0f);
    g.setColour (ink.withAlpha (0.6f));
    g.drawRoundedRectangle (panel, 12.0f, 1.0f);
    drawCloseMark (g, close);
}

void SkinPainter::paintFxPopup (juce::Graphics& g) const
{
    const auto panel = rect (L::fxPopupPanel);
    paintPopupFrame (g, panel, rect (L::fxPopupCloseButton));
    g.setColour (ink.withAlpha (0.15f));
    // A rule 30 units in from each side of the panel, 6 units below the title.
    g.fillRect (panel.getX() + 30.0f, L::fxPopupTitle.bottom() + 6.0f, panel.getWidth() - 60.0f, 0.8f);

    // A faint rule between row places: the rows (name, control, read-out) are centred on the
    // design's width and start at fxPopupRowTop, one every fxPopupRowStep.
    const auto rowsWidth = L::fxPopupControlWidth + 2.0f * (L::fxPopupLabelWidth + (float) L::fxPopupRowGapPixels);
    const auto rowsLeft = (L::designWidth - rowsWidth) * 0.5f;
    // Each rule sits halfway through the gap below a row. Example: rowTop 100, step 40 and height
    // 30 give a gap of 10, so the first rule is at y 135. The loop runs to fxPopupMaxRows − 1, so
    // rules appear only between rows.
    const auto gap = L::fxPopupRowStep - L::fxPopupRowHeight;
    g.setColour (ink.withAlpha (0.07f));
    for (int row = 0; row < L::fxPopupMaxRows - 1; ++row)
    {
        const auto y = L::fxPopupRowTop + (float) row * L::fxPopupRowStep + L::fxPopupRowHeight + gap * 0.5f;
        g.fillRect (rowsLeft, y - 0.3f, rowsWidth, 0.6f);
    }
}

void SkinPainter::paintAiGenPopup (juce::Graphics& g) const
{
    const auto panel = rect (L::aiGenPopupPanel);
    paintPopupFrame (g, panel, rect (L::aiGenPopupCloseButton));
    g.setColour (ink);
    g.setFont (font (28.0f, 0.15f));
    g.drawText ("AI GEN", rect (L::aiGenPopupTitle), juce::Justification::centred);
    g.setColour (accent);
    // A 22 × 2 accent bar centred on the panel, 2 units below the title box.
    g.fillRect (Rectangle<float> (22.0f, 2.0f).withCentre ({ panel.getCentreX(), L::aiGenPopupTitle.bottom() + 2.0f }));
}
