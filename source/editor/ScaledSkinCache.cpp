#include "ScaledSkinCache.h"

juce::Image ScaledSkinCache::get (int page, int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};

    if (page == scaledPage && scaled.isValid() && (scaled.getWidth() != width || scaled.getHeight() != height))
    {
        // At a new size the page shown stands in, scaled, until a worker has made it at this
        // size: this thread never makes it meanwhile.
        if (auto made = pictures.getIfMade (WindowPictures::pageSkin (page), { width, height }); made.isValid())
            scaled = std::move (made);
    }
    else if (page != scaledPage || ! scaled.isValid())
    {
        // The shown skin's buffer is handed over for the new one to be unpacked into.
        scaled = pictures.get (WindowPictures::pageSkin (page), { width, height }, std::move (scaled));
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

    source = halveWhileAtLeast (source, 2 * width, 2 * height);
    if (source.getWidth() != width || source.getHeight() != height)
        source = source.rescaled (width, height, juce::Graphics::highResamplingQuality);
    return source;
}

juce::Image ScaledSkinCache::halveWhileAtLeast (juce::Image source, int width, int height)
{
    while (source.isValid() && source.getWidth() >= width && source.getHeight() >= height)
        source = halve (source);
    return source;
}
