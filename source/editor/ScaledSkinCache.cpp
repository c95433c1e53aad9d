#include "ScaledSkinCache.h"

juce::Image ScaledSkinCache::get (int page, int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};

    if (page != scaledPage || ! scaled.isValid() || scaled.getWidth() != width || scaled.getHeight() != height)
    {
        scaled = {};
        scaled = pictures.get (WindowPictures::pageSkin (page), { width, height });
        scaledPage = page;
    }
    return scaled;
}

juce::Image ScaledSkinCache::halve (const juce::Image& source)
{
    return source.rescaled (source.getWidth() / 2, source.getHeight() / 2, juce::Graphics::mediumResamplingQuality);
}

juce::Image ScaledSkinCache::scaleDown (juce::Image source, int width, int height)
{
    if (! source.isValid())
        return {};

    while (source.getWidth() >= 2 * width && source.getHeight() >= 2 * height)
        source = halve (source);

    if (source.getWidth() != width || source.getHeight() != height)
        source = source.rescaled (width, height, juce::Graphics::highResamplingQuality);
    return source;
}
