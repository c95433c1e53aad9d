#include "FittedPictureComponent.h"

FittedPictureComponent::FittedPictureComponent (LingeringPicture::Decode decode) : picture (std::move (decode))
{
    setOpaque (false);
}

void FittedPictureComponent::paint (juce::Graphics& g)
{
    // Drawn at the context's physical pixels, so a scaled display keeps the picture's sharpness.
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const int width = juce::roundToInt ((float) getWidth() * scale);
    const int height = juce::roundToInt ((float) getHeight() * scale);
    if (width <= 0 || height <= 0)
        return;

    if (! drawn.isValid() || drawn.getWidth() != width || drawn.getHeight() != height || drawnScale != scale)
    {
        // Drawing onto transparent pixels keeps the premultiplied colours the direct drawing would
        // blend, so blending this copy at 1:1 later gives the same result.
        drawn = {};
        juce::Image image (juce::Image::ARGB, width, height, true);
        {
            juce::Graphics cache (image);
            cache.addTransform (juce::AffineTransform::scale (scale));
            cache.setOpacity (1.0f);
            cache.drawImage (picture.get(), getLocalBounds().toFloat(), juce::RectanglePlacement::centred);
        }
        drawn = image;
        drawnScale = scale;
    }

    g.setOpacity (1.0f);
    if (scale == 1.0f)
        g.drawImageAt (drawn, 0, 0);
    else
        g.drawImageTransformed (drawn, juce::AffineTransform::scale (1.0f / scale));
}
