#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>
#include "TrellionBinaryData.h"
#include "editor/KeptMappings.h"
#include "editor/MappedImageType.h"
#include "editor/PackedPicture.h"
#include "editor/PngPictureDecoder.h"
#include "editor/WindowPictures.h"
#if defined(__GLIBC__)
 #include <malloc.h>
#endif
#if defined(__linux__)
 #include <sys/resource.h>
#endif

namespace
{
bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getFormat() != b.getFormat() || a.getBounds() != b.getBounds())
        return false;
    const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly), pb (b, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < a.getHeight(); ++y)
        if (std::memcmp (pa.getLinePointer (y), pb.getLinePointer (y), (size_t) (a.getWidth() * pa.pixelStride)) != 0)
            return false;
    return true;
}

juce::MemoryBlock writtenAsPng (const juce::Image& image)
{
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

// Opaque and translucent colours, as JUCE writes them (RGBA when the image has alpha, else RGB).
juce::Image colourBands (juce::Image::PixelFormat format)
{
    juce::Image image (format, 97, 61, true);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            image.setPixelAt (x, y, juce::Colour ((juce::uint8) (x * 11), (juce::uint8) (y * 3), (juce::uint8) (x ^ y), (juce::uint8) ((x * y) & 255)));
    return image;
}
} // namespace

// Every embedded picture, and PNGs with and without alpha, decode to exactly the pixels and format
// JUCE's own reader gives, into mapped images; data that is no whole PNG gives no picture.
TEST (PictureMemory, DecodesWhatJucesReaderDecodes)
{
    int embedded = 0;
    for (int i = 0; i < TrellionBinaryData::namedResourceListSize; ++i)
    {
        const juce::String file (TrellionBinaryData::originalFilenames[i]);
        if (! file.endsWithIgnoreCase (".png"))
            continue;
        SCOPED_TRACE (file);
        int size = 0;
        const auto* data = TrellionBinaryData::getNamedResource (TrellionBinaryData::namedResourceList[i], size);
        const auto decoded = PngPictureDecoder::decode (data, (size_t) size);
        EXPECT_TRUE (MappedImageType::isOfThisType (decoded));
        EXPECT_TRUE (samePixels (decoded, juce::ImageFileFormat::loadFrom (data, (size_t) size)));
        ++embedded;
    }
    EXPECT_GE (embedded, 10);

    for (const auto format : { juce::Image::ARGB, juce::Image::RGB })
    {
        const auto png = writtenAsPng (colourBands (format));
        const auto decoded = PngPictureDecoder::decode (png.getData(), png.getSize());
        EXPECT_EQ (decoded.getFormat(), format);
        EXPECT_TRUE (samePixels (decoded, juce::ImageFileFormat::loadFrom (png.getData(), png.getSize())));

        EXPECT_FALSE (PngPictureDecoder::decode (png.getData(), png.getSize() / 2).isValid());
        EXPECT_FALSE (PngPictureDecoder::decode (png.getData(), 7).isValid());
    }
    const char notAPicture[] = "not a picture at all";
    EXPECT_FALSE (PngPictureDecoder::decode (notAPicture, sizeof (notAPicture)).isValid());
}

#if defined(__GLIBC__)
// A picture readied on a worker thread (decoded, halved, scaled, packed) leaves no picture-sized
// block behind in malloc's heaps once freed, whatever the allocator's threshold for mapping big blocks on their
// own: a host's own freed 31 MB block has raised it, so any block up to that size would be served
// from the thread's heap and, freed, stay there resident. (With JUCE's PNG reader, 60 MB stayed.)
TEST (PictureMemory, AReadiedPictureLeavesNothingInTheHeap)
{
    std::thread worker ([] {
        auto* volatile big = std::malloc (31u << 20);
        std::free (big);
        const auto before = mallinfo2().arena;
        {
            int size = 0;
            const auto* data = TrellionBinaryData::getNamedResource ("TRL_Page_3_png", size);
            const auto decoded = PngPictureDecoder::decode (data, (size_t) size);
            const auto drawn = WindowPictures::draw (WindowPictures::pageSkin (3), decoded, { 1600, 1200 });
            EXPECT_TRUE (MappedImageType::isOfThisType (drawn));
            EXPECT_TRUE (MappedImageType::isOfThisType (PackedPicture (drawn).unpack()));
        }
        const auto kept = (double) mallinfo2().arena - (double) before;
        EXPECT_LT (kept, 4.0 * (1 << 20)) << "bytes kept in the heap: " << kept;
    });
    worker.join();
}
#endif

// While a window is being resized, a freed picture's mapping serves the next picture that fits,
// cleared when it is to start clear; what is kept stays under its cap, and is handed back once the
// resizing ends. Outside a resize nothing is kept.
TEST (PictureMemory, MappingsFreedWhileResizingServeTheNextPictures)
{
    const auto picture = [] (int width, int height, bool clear = true) { return juce::Image (juce::Image::ARGB, width, height, clear, MappedImageType()); };
    const auto allZero = [] (const juce::Image& image) {
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth() * pixels.pixelStride; ++x)
                if (pixels.getLinePointer (y)[x] != 0)
                    return false;
        return true;
    };

    picture (1600, 1200);
    EXPECT_EQ (KeptMappings::getKeptBytes(), 0u);
    {
        KeptMappings::WhileResizing resizing;
        const juce::uint8* firstPixels = nullptr;
        {
            auto first = picture (1600, 1200);
            juce::Graphics (first).fillAll (juce::Colours::orange);
            firstPixels = juce::Image::BitmapData (first, juce::Image::BitmapData::readOnly).data;
        }
        EXPECT_GE (KeptMappings::getKeptBytes(), (size_t) 1600 * 1200 * 4);

        // A drag's next step, a little bigger: the mapping freed serves it, cleared.
        auto next = picture (1620, 1215);
        EXPECT_EQ (juce::Image::BitmapData (next, juce::Image::BitmapData::readOnly).data, firstPixels);
        EXPECT_EQ (KeptMappings::getKeptBytes(), 0u);
        EXPECT_TRUE (allZero (next));
        next = {};

        // A picture too big for what is kept maps its own; small ones come from the heap.
        EXPECT_NE (juce::Image::BitmapData (picture (1600, 1400), juce::Image::BitmapData::readOnly).data, firstPixels);
        EXPECT_NE (juce::Image::BitmapData (picture (400, 300), juce::Image::BitmapData::readOnly).data, firstPixels);

        // However many are freed, what is kept stays under the cap.
        std::vector<juce::Image> many;
        for (int i = 0; i < 6; ++i)
            many.push_back (picture (1600, 1200, false));
        many.clear();
        EXPECT_GT (KeptMappings::getKeptBytes(), 0u);
        EXPECT_LE (KeptMappings::getKeptBytes(), KeptMappings::capBytes);
    }
    EXPECT_EQ (KeptMappings::getKeptBytes(), 0u);
}

#if defined(__linux__)
// Drawing into a fresh mapped picture takes no page faults. JUCE's renderer reads each pixel before
// it writes it; on a page not yet in place that read would map the shared zero page, and the write
// after it would copy the page and interrupt every core the process runs on to flush it. Blending
// a translucent colour over the whole picture reads and writes every page, as a scaled picture
// drawn into it does.
TEST (PictureMemory, DrawingIntoAFreshMappedPictureTakesNoPageFaults)
{
    const auto minorFaults = [] {
        rusage usage {};
        getrusage (RUSAGE_THREAD, &usage);
        return (long) usage.ru_minflt;
    };
    const struct
    {
        juce::Image::PixelFormat format;
        int width, height;
    } cases[] { { juce::Image::ARGB, 1024, 1024 }, // exactly the first size mapped
                { juce::Image::ARGB, 1600, 1200 },
                { juce::Image::RGB, 1600, 1200 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height) + (c.format == juce::Image::RGB ? " RGB" : " ARGB"));
        juce::Image picture (c.format, c.width, c.height, true, MappedImageType());
        juce::Graphics g (picture);
        const auto before = minorFaults();
        g.fillAll (juce::Colour (0x80336699));
        // A page of the renderer's own bookkeeping may still come in; a picture this size has
        // 1,400 to 1,900 pages.
        EXPECT_LT (minorFaults() - before, 8);
        const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readOnly);
        EXPECT_NE (pixels.getPixelPointer (c.width - 1, c.height - 1)[0], 0) << "the fill reached the last page";
    }
}
#endif
