#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "../LingeringPicture.h"

// Draws a picture fitted and centred in its bounds, with the very pixels juce::ImageComponent
// draws, but keeps only the picture at the size it is drawn: the full-size picture is decoded
// when first painted (or painted at a new size) and not kept.
class FittedPictureComponent : public juce::Component
{
public:
    explicit FittedPictureComponent (LingeringPicture::Decode decode);

    void paint (juce::Graphics&) override;

    // The copy drawn on the last paint (none before the first), and the full-size source.
    juce::Image getDrawnPicture() const noexcept { return drawn; }
    const LingeringPicture& getSource() const noexcept { return picture; }

private:
    LingeringPicture picture;
    juce::Image drawn;
    float drawnScale = 0.0f;
};
