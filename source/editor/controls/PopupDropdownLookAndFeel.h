#pragma once

#include "ScaledLookAndFeel.h"

// The FX-module popup's choice boxes and their menus: white boxes with a black outline, black
// text and a small black triangle; white menus with a black border and a light-grey highlight;
// every font 14 design units high in the popup's scale.
class PopupDropdownLookAndFeel : public ScaledLookAndFeel
{
public:
    explicit PopupDropdownLookAndFeel (float initialScale = 1.0f);

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
    int getPopupMenuBorderSize() override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW,
                       int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;

private:
    juce::Font scaledFont() const;
};
