#pragma once

#include <juce_graphics/juce_graphics.h>

// Draws the page skins and popup pictures in design units (800 x 600); the caller picks the
// pixel density with a transform. Everything static in the window is drawn here; the plug-in
// draws only what moves (arcs, pointers, thumbs, lamps, bars, meters and texts) on top.
class SkinPainter
{
public:
    explicit SkinPainter (juce::Typeface::Ptr displayTypeface);

    // page is 1..8.
    void paintPage (juce::Graphics& g, int page) const;
    void paintFxPopup (juce::Graphics& g) const;
    void paintAiGenPopup (juce::Graphics& g) const;

private:
    juce::Font font (float height, float kerning = 0.0f) const;

    void paintPanel (juce::Graphics& g) const;
    void paintPresetBar (juce::Graphics& g) const;
    void paintTitle (juce::Graphics& g) const;
    void paintTimeSection (juce::Graphics& g) const;
    void paintCentreButtons (juce::Graphics& g) const;
    void paintMeterWells (juce::Graphics& g) const;
    void paintSlots (juce::Graphics& g, int page) const;
    void paintPageArrows (juce::Graphics& g) const;
    void paintSliderTracks (juce::Graphics& g) const;
    void paintPopupFrame (juce::Graphics& g, juce::Rectangle<float> panel, juce::Rectangle<float> close) const;

    juce::Typeface::Ptr typeface;
};
