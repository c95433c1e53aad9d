#include <gtest/gtest.h>
#include <cstring>
#include "editor/DesignScale.h"
#include "editor/ScaledSkinCache.h"
#include "editor/SkinImages.h"
#include "editor/VeiledPictureScaler.h"
#include "editor/WindowPictures.h"
#include "editor/controls/FittedPictureComponent.h"

namespace
{
int differingPixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds() || a.getFormat() != b.getFormat())
        return -1;
    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly), db (b, juce::Image::BitmapData::readOnly);
    int differing = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            differing += std::memcmp (da.getPixelPointer (x, y), db.getPixelPointer (x, y), (size_t) da.pixelStride) != 0 ? 1 : 0;
    return differing;
}

juce::Image plainlyRescaled (const juce::Image& source, int width, int height)
{
    return source.rescaled (width, height, juce::Graphics::highResamplingQuality);
}

// The picture fitted and centred in a clear image by a context scaled to the display's pixels.
juce::Image fittedByGraphics (const juce::Image& picture, int width, int height, float scale)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) width * scale), juce::roundToInt ((float) height * scale), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    g.setOpacity (1.0f);
    g.drawImage (picture, juce::Rectangle<int> (width, height).toFloat(), juce::RectanglePlacement::centred);
    return image;
}

// The picture drawn onto a clear image by a graphics context, as the window's pictures are.
juce::Image drawnByGraphics (const juce::Image& picture, juce::Rectangle<int> bounds, const juce::AffineTransform& transform)
{
    juce::Image image (juce::Image::ARGB, bounds.getWidth(), bounds.getHeight(), true);
    juce::Graphics g (image);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImageTransformed (picture, transform);
    return image;
}

// A veil of translucent black with a panel of colours and soft edges at the given place.
juce::Image veiledPicture (int width, int height, juce::Rectangle<int> panel)
{
    juce::Image image (juce::Image::ARGB, width, height, false);
    image.clear (image.getBounds(), juce::Colour (0xcc000000));
    for (int y = panel.getY(); y < panel.getBottom(); ++y)
        for (int x = panel.getX(); x < panel.getRight(); ++x)
            image.setPixelAt (x, y, juce::Colour ((juce::uint8) (x * 7), (juce::uint8) (y * 5), (juce::uint8) ((x ^ y) & 255),
                                                  (juce::uint8) (128 + ((x + y) & 127))));
    return image;
}
} // namespace

// The popup's own picture, scaled to the window's design area along the sizes a user drags the
// window through, and to sizes of every shape: the pixels of JUCE's own resampling, every one.
TEST (VeiledPictureScaler, ThePopupPictureAtEverySizeIsJucesOwnResampling)
{
    const auto master = ScaledSkinCache::halve (SkinImages::getFxPopupBackground());
    int panelPixels = 0;
    for (const auto& box : VeiledPictureScaler::findPanels (juce::Image::BitmapData (master, juce::Image::BitmapData::readOnly),
                                                            master.getPixelAt (0, 0).getPixelARGB()))
        panelPixels += box.getWidth() * box.getHeight();
    EXPECT_LT (panelPixels, master.getWidth() * master.getHeight() * 11 / 20) << "about half the picture is veil";

    std::vector<std::pair<int, int>> windows { { 801, 601 }, { 1234, 777 }, { 1237, 923 }, { 1599, 1199 }, { 1000, 1200 }, { 1600, 700 } };
    for (int step = 1; step <= 20; step += 3)
        windows.emplace_back (1200 + 400 * step / 20, 900 + 300 * step / 20);
    for (const auto& [w, h] : windows)
    {
        const auto area = DesignScale (w, h).getDesignArea();
        SCOPED_TRACE (juce::String (area.getWidth()) + "x" + juce::String (area.getHeight()));
        EXPECT_EQ (differingPixels (VeiledPictureScaler::rescaled (master, area.getWidth(), area.getHeight()),
                                    plainlyRescaled (master, area.getWidth(), area.getHeight())),
                   0);
    }

    // Below half the master's size it is halved first, as every picture is.
    const auto decoded = SkinImages::getFxPopupBackground();
    for (const auto& [w, h] : { std::pair { 700, 525 }, std::pair { 333, 250 } })
        EXPECT_EQ (differingPixels (WindowPictures::draw (WindowPictures::fxPopupBackground, decoded, { w, h }),
                                    ScaledSkinCache::scaleDown (decoded, w, h)),
                   0)
            << w << "x" << h;
}

// Panels against the picture's edges and corners, none at all, a picture that is all panel,
// and sizes up as well as down: the same pixels again. Drawn scaled and moved by part of a pixel,
// the edge pixels' samples fall beyond the picture, where JUCE reads its first or last column
// or row: those of a panel at the edge too.
TEST (VeiledPictureScaler, PanelsAnywhereAndSizesEitherWay)
{
    const struct
    {
        const char* name;
        juce::Rectangle<int> panel;
    } cases[] {
        { "centred", { 60, 40, 80, 70 } },
        { "at the left and top", { 0, 0, 50, 30 } },
        { "at the right and bottom", { 150, 110, 50, 40 } },
        { "a single pixel", { 99, 77, 1, 1 } },
        { "none", {} },
        { "everywhere", { 0, 0, 200, 150 } },
    };
    for (const auto& c : cases)
    {
        const auto picture = veiledPicture (200, 150, c.panel);
        for (const auto& [w, h] : { std::pair { 173, 131 }, std::pair { 61, 47 }, std::pair { 389, 301 }, std::pair { 200, 75 }, std::pair { 1, 1 }, std::pair { 199, 150 } })
            EXPECT_EQ (differingPixels (VeiledPictureScaler::rescaled (picture, w, h), plainlyRescaled (picture, w, h)), 0)
                << c.name << " at " << w << "x" << h;
        for (const auto scale : { 0.21f, 0.55f, 0.83f, 1.37f, 2.6f })
            for (const auto offset : { 0.05f, 0.3f, 0.5f, 0.95f })
            {
                const auto transform = juce::AffineTransform::scale (scale, scale * 0.9f).translated (offset, 1.0f - offset);
                const auto drawn = picture.getBounds().toFloat().transformedBy (transform).getSmallestIntegerContainer();
                const juce::Rectangle<int> bounds (drawn.getRight(), drawn.getBottom());
                juce::Image image (juce::Image::ARGB, bounds.getWidth(), bounds.getHeight(), true);
                VeiledPictureScaler::drawOntoClear (picture, image, transform);
                EXPECT_EQ (differingPixels (image, drawnByGraphics (picture, bounds, transform)), 0)
                    << c.name << " scaled by " << scale << ", moved by " << offset;
            }
    }
}

// The AI GEN picture fitted into windows of every shape (between margins when not 4:3), on
// displays of several pixel scales: the pixels the graphics context draws.
TEST (VeiledPictureScaler, TheAiGenPictureFittedIsWhatTheContextDraws)
{
    const auto master = ScaledSkinCache::halve (SkinImages::getAiGenPopupBackground());
    for (const auto scale : { 1.0f, 1.25f, 2.0f })
        for (const auto& [w, h] : { std::pair { 1234, 777 }, std::pair { 1580, 1185 }, std::pair { 801, 1000 }, std::pair { 1599, 1199 }, std::pair { 1600, 1200 } })
            EXPECT_EQ (differingPixels (FittedPictureComponent::fit (master, w, h, scale), fittedByGraphics (master, w, h, scale)), 0)
                << w << "x" << h << " at " << scale;
}
