/*
 * Colours and draws the popup's combo boxes and their menus. The constructor sets the colour ids
 * that the draw methods read back, fonts are 14 units times the scale, and each menu item is laid
 * out with an h-wide tick column on the left and, for submenus, an arrow at the right.
 */
#include "PopupDropdownLookAndFeel.h"

PopupDropdownLookAndFeel::PopupDropdownLookAndFeel (float initialScale)
{
    // The scale is set first, since scaledFont reads it; e.g. scale 1.5 gives 21-unit fonts.
    setScale (initialScale);
    setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xffffffff));
    setColour (juce::ComboBox::textColourId, juce::Colour (0xff000000));
    setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff000000));
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xffffffff));
    setColour (juce::PopupMenu::textColourId, juce::Colour (0xff000000));
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xffd3d3d3));
    setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xff000000));
}

juce::Font PopupDropdownLookAndFeel::scaledFont() const
{
    return juce::Font (14.0f * scale, juce::Font::plain);
}

juce::Font PopupDropdownLookAndFeel::getPopupMenuFont()
{
    return scaledFont();
}

juce::Font PopupDropdownLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return scaledFont();
}

int PopupDropdownLookAndFeel::getPopupMenuBorderSize()
{
    // One pixel, matching the 1-pixel rectangle that drawPopupMenuBackground draws around the
    // menu.
    return 1;
}

void PopupDropdownLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
    g.setColour (juce::Colour (0xff000000));
    g.drawRect (0, 0, width, height, 1);
}

void PopupDropdownLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                                  bool, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                                  const juce::String& text, const juce::String&, const juce::Drawable*,
                                                  const juce::Colour* textColour)
{
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    g.setFont (getPopupMenuFont());

    // A separator is a half-alpha line across the middle, inset 4 px at each end, with nothing
    // else drawn.
    if (isSeparator)
    {
        g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha ((juce::uint8) 0x80));
        g.drawLine ((float) (x + 4), (float) (y + h / 2), (float) (x + w - 4), (float) (y + h / 2));
        return;
    }

    if (isHighlighted)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (area);
    }

    // The tick is 30% of the item height, starting half a height from the left; e.g. h 20 gives t
    // 6 starting at x + 10.
    if (isTicked)
    {
        const auto t = 0.3f * (float) h;
        const auto bx = (float) x + 0.5f * (float) h;
        const auto y0 = (float) (y + h / 2) - t / 2.0f;
        juce::Path tick;
        tick.startNewSubPath (bx, y0 + t / 2.0f);
        tick.lineTo (bx + 0.4f * t, y0 + t);
        tick.lineTo (bx + t, y0);
        g.setColour (juce::Colour (0xff000000));
        g.strokePath (tick, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    // A colour passed for the item wins over the menu's text colour.
    const auto colour = textColour != nullptr ? *textColour : findColour (juce::PopupMenu::textColourId);
    g.setColour (colour);
    // Text starts after 4 px plus the h-wide tick column, with the same margin on the right, and
    // its width is clamped to 0 for narrow items; e.g. w 100, h 20 gives x + 24 and width 52.
    g.drawText (text, juce::Rectangle<int> (x + 4 + h, y, juce::jmax (0, w - 2 * (4 + h)), juce::jmax (0, h)),
                juce::Justification::centredLeft, true);

    if (hasSubMenu)
    {
        // A triangle 8 px high and 5 px wide, 10 px from the right edge and centred vertically,
        // drawn in the text colour.
        const auto ax = (float) (x + w - 10), ay = (float) (y + h / 2 - 4);
        juce::Path arrow;
        arrow.addTriangle (ax, ay, ax, ay + 8.0f, ax + 5.0f, ay + 4.0f);
        g.fillPath (arrow);
    }
}

void PopupDropdownLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                             juce::ComboBox& box)
{
    // Inset by 1 px so the 1-pixel outline stays inside the box; the box's own size is used here.
    const juce::Rectangle<float> r (1.0f, 1.0f, (float) juce::jmax (0, box.getWidth() - 2), (float) juce::jmax (0, box.getHeight() - 2));
    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (r, 2.0f);
    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    g.drawRoundedRectangle (r, 2.0f, 1.0f);

    // The arrow is 30% of the height wide, 20% deep and 15% in from the right, filled in the
    // outline colour still set; e.g. height 20 gives a 6, b 4, x at width - 9, y at 8.
    const auto a = 0.3f * (float) height, b = 0.2f * (float) height;
    const auto ax = (float) width - a - 0.15f * (float) height;
    const auto ay = ((float) height - b) / 2.0f;
    juce::Path arrow;
    arrow.addTriangle (ax, ay, ax + a / 2.0f, ay + b, ax + a, ay);
    g.fillPath (arrow);
}
