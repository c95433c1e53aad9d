#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A look-and-feel that draws in the editor's layout scale s = min(width / 800, height / 600).
class ScaledLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void setScale (float newScale) noexcept { scale = newScale; }
    float getScale() const noexcept { return scale; }

protected:
    float scale = 1.0f;
};
