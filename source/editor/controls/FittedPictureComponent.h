#pragma once

#include <functional>
#include <juce_gui_basics/juce_gui_basics.h>

// Draws a picture fitted and centred in its bounds, with the very pixels juce::ImageComponent
// draws, but keeps only the picture at the size it is drawn, made by fit: the full-size picture
// is not kept here.
class FittedPictureComponent : public juce::Component
{
public:
    // Gives the copy to draw for a size: the component's width and height and the display's
    // pixel scale (WindowPictures readies it in the background; fit makes it). Nothing, while
    // it is being made: the copy drawn before is drawn scaled meanwhile.
    using Provider = std::function<juce::Image (int width, int height, float scale)>;

    explicit FittedPictureComponent (Provider provider);

    void paint (juce::Graphics&) override;

    // The picture fitted and centred in width x height, drawn at the display's pixel scale onto
    // transparent pixels: what the component blends at 1:1. Any thread.
    static juce::Image fit (const juce::Image& picture, int width, int height, float scale);

    // The copy drawn on the last paint (none before the first).
    juce::Image getDrawnPicture() const noexcept { return drawn; }
    // Whether the copy made for the component's size at that pixel scale has been drawn over the
    // whole component, not one standing in for it nor only where part of it was repainted.
    bool isDrawnAt (float scale) const noexcept;

private:
    Provider provider;
    juce::Image drawn;
    float drawnScale = 0.0f;
    bool drawnWhole = false; // drawn's been drawn over the whole component
};
