#pragma once

#include <vector>
#include <juce_graphics/juce_graphics.h>

// Scales a popup's picture: a panel on a veil of one colour that covers the rest of the window.
// JUCE's resampling of a run of one colour gives that colour back, so only the pixels whose
// samples reach the panel need resampling; the rest of the picture is the veil, filled. About
// half a popup picture is veil, so making it at a new window size takes about half the time,
// and leaves the page picture made beside it more of the machine.
class VeiledPictureScaler
{
public:
    // The pixels of source.rescaled (width, height, Graphics::highResamplingQuality), the same to
    // the bit, in an image of the source's own kind.
    static juce::Image rescaled (const juce::Image& source, int width, int height);
    // Draws the picture into an image that is all clear, as Graphics::drawImageTransformed does
    // at any resampling quality but the lowest and full opacity: the same pixels, to the bit.
    //
    // Both take the colour of the picture's top-left pixel for its veil. Any picture comes out
    // exact; but one whose top-left pixel is not of its veil is resampled nearly whole, which
    // gains nothing over JUCE's own drawing.
    static void drawOntoClear (const juce::Image& source, juce::Image& dest, const juce::AffineTransform&);

    // Boxes that together hold every pixel not of the veil's colour: one round the panel, and
    // the last column and row when they differ (a halved picture's are blended at the edge's
    // coverage). ARGB pictures only.
    static std::vector<juce::Rectangle<int>> findPanels (const juce::Image::BitmapData&, juce::PixelARGB veil);
};
