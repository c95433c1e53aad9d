#pragma once

#include <juce_graphics/juce_graphics.h>
#include <juce_events/juce_events.h>

// The embedded display typeface, made once from the embedded font data and released when
// JUCE shuts down. Only the time read-outs and the FX-module popup's title use it.
class DisplayFont : private juce::DeletedAtShutdown
{
public:
    static juce::Typeface::Ptr getTypeface();

    // The display font at a height, with extra kerning (both already scaled by the caller).
    static juce::Font make (float height, float extraKerning);

    ~DisplayFont() override;
    JUCE_DECLARE_SINGLETON (DisplayFont, false)

private:
    DisplayFont();
    juce::MemoryBlock data; // kept for the typeface's life, as some systems read from it
    juce::Typeface::Ptr typeface;
};
