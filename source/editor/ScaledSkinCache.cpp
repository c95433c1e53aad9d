#include "ScaledSkinCache.h"

juce::Image ScaledSkinCache::get (int page, int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};

    if (page != scaledPage || ! scaled.isValid() || scaled.getWidth() != width || scaled.getHeight() != height)
    {
        // The skins are opaque: an RGB copy blits without blending.
        scaled = {};
        scaled = scaleDown (skins.get (page), width, height).convertedToFormat (juce::Image::RGB);
        scaledPage = page;
    }
    return scaled;
}

juce::Image ScaledSkinCache::scaleDown (juce::Image source, int width, int height)
{
    if (! source.isValid())
        return {};

    while (source.getWidth() >= 2 * width && source.getHeight() >= 2 * height)
        source = source.rescaled (source.getWidth() / 2, source.getHeight() / 2, juce::Graphics::mediumResamplingQuality);

    if (source.getWidth() != width || source.getHeight() != height)
        source = source.rescaled (width, height, juce::Graphics::highResamplingQuality);
    return source;
}
