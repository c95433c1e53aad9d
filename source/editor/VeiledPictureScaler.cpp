#include "VeiledPictureScaler.h"
#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// A source position in 1/256 pixel for each pixel of a run, stepped exactly as JUCE's transformed
// image fill steps it: the run's two ends through the inverse transform, cut to whole 1/256ths,
// and the span between them dealt out evenly (sampling at pixel centres).
struct Stepper
{
    Stepper (int n1, int n2, int steps) noexcept
        : numSteps (steps), step ((n2 - n1) / steps), modulo ((n2 - n1) % steps), remainder (modulo), n (n1 - 128)
    {
        if (modulo <= 0)
        {
            modulo += numSteps;
            remainder += numSteps;
            --step;
        }
        modulo -= numSteps;
    }

    int next() noexcept
    {
        const auto at = n;
        modulo += remainder;
        n += step;
        if (modulo > 0)
        {
            modulo -= numSteps;
            ++n;
        }
        return at;
    }

    int numSteps, step, modulo, remainder, n;
};

// The ends of a run of numPixels from (x, y) in the source, in 1/256 pixel, as the renderer
// works them out.
struct RunEnds
{
    int x1, x2, y1, y2;
    bool operator== (const RunEnds& o) const noexcept { return x1 == o.x1 && x2 == o.x2 && y1 == o.y1 && y2 == o.y2; }
};

RunEnds runEnds (const juce::AffineTransform& inverse, int x, int y, int numPixels) noexcept
{
    auto sx = (float) x + 0.5f, sy = (float) y + 0.5f;
    auto x1 = sx, y1 = sy;
    sx += (float) numPixels;
    inverse.transformPoints (x1, y1, sx, sy);
    return { (int) (x1 * 256.0f), (int) (sx * 256.0f), (int) (y1 * 256.0f), (int) (sy * 256.0f) };
}

// One pixel resampled as the renderer's high-quality fill does it, byte for byte: four pixels
// weighted inside the picture, two along its edges, the nearest beyond its corners.
juce::PixelARGB resample (const juce::Image::BitmapData& src, int hiResX, int hiResY) noexcept
{
    const int maxX = src.width - 1, maxY = src.height - 1;
    const int x = hiResX >> 8, y = hiResY >> 8;
    const auto subX = (juce::uint32) (hiResX & 255), subY = (juce::uint32) (hiResY & 255);
    const auto pixelStride = src.pixelStride, lineStride = src.lineStride;
    juce::PixelARGB result;
    auto* dest = reinterpret_cast<juce::uint8*> (&result);

    if (juce::isPositiveAndBelow (x, maxX) && juce::isPositiveAndBelow (y, maxY))
    {
        const auto* p = src.getPixelPointer (x, y);
        // Four pixels of one colour average to that colour (the weights sum to 65536 and the
        // rounding adds half of it): most of a panel is plain.
        const auto bits = [] (const juce::uint8* q) { juce::uint32 b; std::memcpy (&b, q, sizeof (b)); return b; };
        const auto first = bits (p);
        if (bits (p + pixelStride) == first && bits (p + lineStride) == first && bits (p + lineStride + pixelStride) == first)
        {
            std::memcpy (dest, p, sizeof (result));
            return result;
        }
        const juce::uint32 w00 = (256 - subX) * (256 - subY), w10 = subX * (256 - subY), w11 = subX * subY, w01 = (256 - subX) * subY;
        for (int i = 0; i < 4; ++i)
            dest[i] = (juce::uint8) ((256 * 128 + w00 * p[i] + w10 * p[pixelStride + i] + w11 * p[lineStride + pixelStride + i]
                                      + w01 * p[lineStride + i])
                                     >> 16);
    }
    else if (juce::isPositiveAndBelow (x, maxX))
    {
        const auto* p = src.getPixelPointer (x, y < 0 ? 0 : maxY);
        for (int i = 0; i < 4; ++i)
            dest[i] = (juce::uint8) ((128 + (256 - subX) * p[i] + subX * p[pixelStride + i]) >> 8);
    }
    else if (juce::isPositiveAndBelow (y, maxY))
    {
        const auto* p = src.getPixelPointer (x < 0 ? 0 : maxX, y);
        for (int i = 0; i < 4; ++i)
            dest[i] = (juce::uint8) ((128 + (256 - subY) * p[i] + subY * p[lineStride + i]) >> 8);
    }
    else
    {
        std::memcpy (dest, src.getPixelPointer (juce::jlimit (0, maxX, x), juce::jlimit (0, maxY, y)), sizeof (result));
    }
    return result;
}

// Whether a sample at that position (in 1/256 pixel) reads any of the pixels start..end - 1 of a
// row (or column) of that many: it reads the pixel it falls in and the next, but only the last
// from the last one on and only the first before the first, as resample() does.
bool reaches (int hiRes, int start, int end, int size) noexcept
{
    const auto at = hiRes >> 8;
    const auto first = juce::jlimit (0, size - 1, at);
    const auto last = juce::isPositiveAndBelow (at, size - 1) ? at + 1 : first;
    return last >= start && first < end;
}

// Fills the runs of an edge table as the renderer's high-quality transformed image fill does,
// except that pixels whose samples read only the veil are the veil, blended once per run.
class VeiledFill
{
public:
    VeiledFill (const juce::Image::BitmapData& destData, const juce::Image::BitmapData& srcData, juce::AffineTransform inverseTransform,
                juce::PixelARGB veilColour, std::vector<juce::Rectangle<int>> panelBoxes)
        : dest (destData), src (srcData), inverse (inverseTransform), veil (veilColour), panels (std::move (panelBoxes))
    {
    }

    void setEdgeTableYPos (int newY) noexcept
    {
        y = newY;
        line = reinterpret_cast<juce::PixelARGB*> (dest.getLinePointer (y));
    }

    void handleEdgeTablePixel (int x, int alphaLevel) { run (x, 1, (alphaLevel * extraAlpha) >> 8, false); }
    void handleEdgeTablePixelFull (int x) { run (x, 1, extraAlpha, false); }
    void handleEdgeTableLine (int x, int width, int alphaLevel) { run (x, width, (alphaLevel * extraAlpha) >> 8, true); }
    void handleEdgeTableLineFull (int x, int width) { handleEdgeTableLine (x, width, 255); }

    void handleEdgeTableRectangle (int x, int top, int width, int height, int alphaLevel)
    {
        for (int row = top; row < top + height; ++row)
        {
            setEdgeTableYPos (row);
            handleEdgeTableLine (x, width, alphaLevel);
        }
    }
    void handleEdgeTableRectangleFull (int x, int top, int width, int height) { handleEdgeTableRectangle (x, top, width, height, 255); }

private:
    // The renderer's opacity (whole) plus one.
    static constexpr int extraAlpha = 256;

    // A run's samples along x, the same on every row that has the same ends (no shear), and for
    // each panel the stretch of the run whose samples reach its columns.
    struct Shape
    {
        RunEnds ends;
        int numPixels = 0;
        std::vector<int> xs;
        std::vector<juce::Range<int>> reach;
    };

    const Shape& shapeOf (const RunEnds& ends, int numPixels)
    {
        for (const auto& shape : shapes)
            if (shape.ends.x1 == ends.x1 && shape.ends.x2 == ends.x2 && shape.numPixels == numPixels)
                return shape;
        Shape shape { ends, numPixels, {}, {} };
        Stepper xs (ends.x1, ends.x2, numPixels);
        for (int i = 0; i < numPixels; ++i)
            shape.xs.push_back (xs.next());
        for (const auto& panel : panels)
        {
            const auto first = std::find_if (shape.xs.begin(), shape.xs.end(), [&] (int x) { return reaches (x, panel.getX(), panel.getRight(), src.width); });
            const auto last = std::find_if (first, shape.xs.end(), [&] (int x) { return ! reaches (x, panel.getX(), panel.getRight(), src.width); });
            shape.reach.emplace_back ((int) (first - shape.xs.begin()), (int) (last - shape.xs.begin()));
        }
        shapes.push_back (std::move (shape));
        return shapes.back();
    }

    // A run of pixels, blended as the renderer blends them: a single pixel weighted by its
    // coverage, a line by its coverage cut to 8 bits, a nearly opaque line copied.
    void run (int x, int numPixels, int alpha, bool isLine)
    {
        const auto blend = [isLine, alpha] (juce::PixelARGB& target, juce::PixelARGB p) {
            if (isLine && alpha >= 0xfe)
                target.blend (p);
            else
                target.blend (p, (juce::uint32) alpha);
        };
        const auto ends = runEnds (inverse, x, y, numPixels);
        auto* target = line + x;
        if (ends.y1 != ends.y2)
        {
            // A run across rows (never, for a plain scale): every pixel resampled.
            Stepper xs (ends.x1, ends.x2, numPixels), ys (ends.y1, ends.y2, numPixels);
            for (int i = 0; i < numPixels; ++i)
                blend (target[i], resample (src, xs.next(), ys.next()));
            return;
        }

        const auto hiResY = Stepper (ends.y1, ends.y2, numPixels).n;
        const auto& shape = shapeOf (ends, numPixels);
        // The stretches to resample: those of the panels whose rows this one reaches, in order.
        juce::Range<int> stretches[4];
        int numStretches = 0;
        for (size_t k = 0; k < panels.size() && numStretches < 4; ++k)
            if (reaches (hiResY, panels[k].getY(), panels[k].getBottom(), src.height) && ! shape.reach[k].isEmpty())
                stretches[numStretches++] = shape.reach[k];
        std::sort (stretches, stretches + numStretches, [] (auto a, auto b) { return a.getStart() < b.getStart(); });

        // The dest starts clear, so the veil's pixels are all one: the veil blended onto nothing.
        juce::PixelARGB veilHere (0, 0, 0, 0);
        blend (veilHere, veil);
        const auto fillVeil = [&] (int from, int to) { std::fill (target + from, target + to, veilHere); };
        int i = 0;
        for (int k = 0; k < numStretches; ++k)
        {
            const auto start = std::max (i, stretches[k].getStart()), end = std::max (start, stretches[k].getEnd());
            fillVeil (i, start);
            // A pixel blended whole onto a clear one is that pixel.
            if (isLine && alpha >= 0xfe)
                for (i = start; i < end; ++i)
                    target[i] = resample (src, shape.xs[(size_t) i], hiResY);
            else
                for (i = start; i < end; ++i)
                    blend (target[i], resample (src, shape.xs[(size_t) i], hiResY));
        }
        fillVeil (i, numPixels);
    }

    const juce::Image::BitmapData& dest;
    const juce::Image::BitmapData& src;
    const juce::AffineTransform inverse;
    const juce::PixelARGB veil;
    const std::vector<juce::Rectangle<int>> panels;
    std::vector<Shape> shapes;
    int y = 0;
    juce::PixelARGB* line = nullptr;
};

// The smallest box holding every pixel of the area that is not the veil; empty when none is.
juce::Rectangle<int> boxOfOthers (const juce::Image::BitmapData& data, juce::Rectangle<int> area, juce::uint32 veil)
{
    const auto at = [&data] (int x, int y) { return *reinterpret_cast<const juce::uint32*> (data.getPixelPointer (x, y)); };
    const auto rowIsVeil = [&] (int y) {
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (at (x, y) != veil)
                return false;
        return true;
    };
    int top = area.getY(), bottom = area.getBottom();
    while (top < bottom && rowIsVeil (top))
        ++top;
    while (bottom > top && rowIsVeil (bottom - 1))
        --bottom;
    if (top == bottom)
        return {};

    int left = area.getRight(), right = area.getX();
    for (int y = top; y < bottom; ++y)
    {
        int x = area.getX();
        while (x < left && at (x, y) == veil)
            ++x;
        left = x;
        x = area.getRight();
        while (x > right && at (x - 1, y) == veil)
            --x;
        right = x;
    }
    return { left, top, right - left, bottom - top };
}
} // namespace

std::vector<juce::Rectangle<int>> VeiledPictureScaler::findPanels (const juce::Image::BitmapData& data, juce::PixelARGB veil)
{
    const auto veilBits = veil.getNativeARGB();
    const auto width = data.width, height = data.height;
    std::vector<juce::Rectangle<int>> boxes;
    for (const auto area : { juce::Rectangle<int> (width - 1, height - 1), juce::Rectangle<int> (width - 1, 0, 1, height),
                             juce::Rectangle<int> (0, height - 1, width, 1) })
        if (const auto box = boxOfOthers (data, area, veilBits); ! box.isEmpty())
            boxes.push_back (box);
    return boxes;
}

void VeiledPictureScaler::drawOntoClear (const juce::Image& source, juce::Image& dest, const juce::AffineTransform& transform)
{
    if (! source.isValid() || ! dest.isValid())
        return;
    // Within 0.2 % of a plain move the renderer copies the picture unscaled, and a picture that
    // is not ARGB has no veil: the renderer's own drawing does either.
    const auto nearlyMoved = std::abs (transform.mat01) < 0.002f && std::abs (transform.mat10) < 0.002f
                          && std::abs (transform.mat00 - 1.0f) < 0.002f && std::abs (transform.mat11 - 1.0f) < 0.002f;
    if (nearlyMoved || transform.isSingularity() || source.getFormat() != juce::Image::ARGB || dest.getFormat() != juce::Image::ARGB)
    {
        juce::Graphics g (dest);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImageTransformed (source, transform);
        return;
    }

    const juce::Image::BitmapData src (source, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData destData (dest, juce::Image::BitmapData::readWrite);
    const auto veil = *reinterpret_cast<const juce::PixelARGB*> (src.getPixelPointer (0, 0));
    // The very runs and coverage the renderer fills: the picture's outline, clipped to the image.
    juce::Path outline;
    outline.addRectangle (source.getBounds());
    juce::EdgeTable runs (juce::RectangleList<int> (dest.getBounds()));
    runs.clipToEdgeTable (juce::EdgeTable (runs.getMaximumBounds(), outline, transform));
    VeiledFill fill (destData, src, transform.inverted(), veil, findPanels (src, veil));
    runs.iterate (fill);
}

juce::Image VeiledPictureScaler::rescaled (const juce::Image& source, int width, int height)
{
    if (! source.isValid() || width <= 0 || height <= 0 || (source.getWidth() == width && source.getHeight() == height))
        return source.rescaled (width, height, juce::Graphics::highResamplingQuality);
    // Cleared, as the renderer's own copy starts.
    juce::Image image (source.getPixelData()->createType()->create (source.getFormat(), width, height, source.hasAlphaChannel()));
    drawOntoClear (source, image,
                     juce::AffineTransform::scale ((float) width / (float) source.getWidth(), (float) height / (float) source.getHeight()));
    return image;
}
