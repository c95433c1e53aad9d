#include "FittedPictureComponent.h"
#include "../VeiledPictureScaler.h"

FittedPictureComponent::FittedPictureComponent (Provider providerToUse) : provider (std::move (providerToUse))
{
    setOpaque (false);
}

juce::Image FittedPictureComponent::fit (const juce::Image& picture, int width, int height, float scale)
{
    // Drawing onto transparent pixels keeps the premultiplied colours the direct drawing would
    // blend, so blending this copy at 1:1 later gives the same result.
    // Of the picture's own kind of image, so a mapped picture gives a mapped copy.
    std::unique_ptr<juce::ImageType> type (new juce::NativeImageType());
    if (picture.isValid())
        type = picture.getPixelData()->createType();
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) width * scale), juce::roundToInt ((float) height * scale), true, *type);
    // As a context scaled by the pixel scale draws it fitted, centred (the veil scaler saves
    // resampling the popups' veils, pixel for pixel).
    auto transform = juce::RectanglePlacement (juce::RectanglePlacement::centred)
                         .getTransformToFit (picture.getBounds().toFloat(), juce::Rectangle<int> (width, height).toFloat());
    if (scale != 1.0f)
        transform = transform.followedBy (juce::AffineTransform::scale (scale));
    VeiledPictureScaler::drawOntoClear (picture, image, transform);
    return image;
}

bool FittedPictureComponent::isDrawnAt (float scale) const noexcept
{
    return drawn.isValid() && drawnWhole && drawnScale == scale && drawn.getWidth() == juce::roundToInt ((float) getWidth() * scale)
        && drawn.getHeight() == juce::roundToInt ((float) getHeight() * scale);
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
        if (auto picture = provider (getWidth(), getHeight(), scale); picture.isValid())
        {
            drawn = std::move (picture);
            drawnScale = scale;
            drawnWhole = false;
        }
    }
    if (! drawn.isValid())
        return;
    drawnWhole = drawnWhole || g.getClipBounds().contains (getLocalBounds());
    // A paint of part of the component took the copy made for its size: the rest still shows
    // the copy that stood in, and no other paint may be coming for it.
    if (! drawnWhole && drawn.getWidth() == width && drawn.getHeight() == height)
        repaint();

    g.setOpacity (1.0f);
    if (drawn.getWidth() != width || drawn.getHeight() != height)
        g.drawImage (drawn, getLocalBounds().toFloat()); // standing in until the copy at this size is made
    else if (scale == 1.0f)
        g.drawImageAt (drawn, 0, 0);
    else
        g.drawImageTransformed (drawn, juce::AffineTransform::scale (1.0f / scale));
}
