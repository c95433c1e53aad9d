/*
 * Draws the preset box's text and its popup menu at the editor's layout scale.
 * positionComboBoxText places and styles the box's label, drawPopupMenuBackground fills the menu
 * white with a black border, and drawPopupMenuItem draws each row as either a grey separator line
 * or left-aligned black text over a translucent highlight. Both text paths size their font at 12
 * times the scale.
 */
#include "PresetDropdownLookAndFeel.h"

void PresetDropdownLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    label.setBounds (5, 0, box.getWidth() - 10, box.getHeight());
    // jlimit keeps the font height positive: a scale of 0 gives 0.1 rather than a zero-height
    // font.
    label.setFont (label.getFont().withHeight (juce::jlimit (0.1f, 10000.0f, 12.0f * scale)));
    label.setColour (juce::Label::textColourId, juce::Colours::black);
    label.setJustificationType (juce::Justification::centredLeft);
}

void PresetDropdownLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (juce::Colours::white);
    g.setColour (juce::Colours::black);
    g.drawRect (0, 0, width, height, 1);
}

void PresetDropdownLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                                   bool, bool isHighlighted, bool, bool, const juce::String& text,
                                                   const juce::String&, const juce::Drawable*, const juce::Colour*)
{
    if (isSeparator)
    {
        // Separators are inset 2 px on each side; a row 4 px wide or narrower draws no line.
        const auto left = area.getX() + 2, right = area.getX() + area.getWidth() - 2;
        if (right > left)
        {
            g.setColour (juce::Colour (0xff808080));
            g.fillRect (left, area.getY() + area.getHeight() / 2, right - left, 1);
        }
        return;
    }

    if (isHighlighted)
    {
        g.setColour (juce::Colour (0xffadd8e6).withAlpha ((juce::uint8) 0x4c));
        g.fillRect (area);
    }

    g.setColour (juce::Colours::black);
    g.setFont (juce::Font (12.0f * scale));
    // jmax keeps a row narrower than 10 px from giving a negative width; the final true lets
    // drawText shorten text that does not fit.
    g.drawText (text, juce::Rectangle<int> (area.getX() + 5, area.getY(), juce::jmax (0, area.getWidth() - 10), juce::jmax (0, area.getHeight())),
                juce::Justification::centredLeft, true);
}
