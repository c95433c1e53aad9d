#include "PngPictureDecoder.h"
#include <climits>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>
#include "MappedImageType.h"

// Declared in the namespace JUCE's own PNG reader declares libpng in, so the two declarations of
// each libpng function agree (link-time optimisation checks that they do).
namespace juce::pnglibNamespace
{
#include <png.h>
} // namespace juce::pnglibNamespace

namespace
{
using namespace juce::pnglibNamespace;

struct Source
{
    const juce::uint8* data;
    size_t size, at;
};

void readFromMemory (png_structp png, png_bytep out, png_size_t length)
{
    auto& source = *static_cast<Source*> (png_get_io_ptr (png));
    if (length > source.size - source.at)
        png_error (png, "truncated");
    std::memcpy (out, source.data + source.at, length);
    source.at += length;
}

void ignoreWarning (png_structp, png_const_charp) {}
void failQuietly (png_structp png, png_const_charp) { png_longjmp (png, 1); }

struct Header
{
    png_uint_32 width = 0, height = 0;
    bool hasAlpha = false;
};

// libpng reports errors by a long jump back here, so nothing with a destructor may live in these
// two functions' frames.
bool readHeader (png_structp png, png_infop info, Header& header) noexcept
{
    if (setjmp (png_jmpbuf (png)) != 0)
        return false;

    png_read_info (png, info);
    int bitDepth = 0, colourType = 0;
    png_get_IHDR (png, info, &header.width, &header.height, &bitDepth, &colourType, nullptr, nullptr, nullptr);

    if (bitDepth == 16)
        png_set_strip_16 (png);
    if (colourType == PNG_COLOR_TYPE_PALETTE || bitDepth < 8)
        png_set_expand (png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb (png);

    png_bytep transAlpha = nullptr;
    png_color_16p transColour = nullptr;
    int numTrans = 0;
    png_get_tRNS (png, info, &transAlpha, &numTrans, &transColour);
    header.hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || numTrans != 0;

    if (png_get_valid (png, info, PNG_INFO_tRNS))
        png_set_expand (png);
    png_set_add_alpha (png, 0xff, PNG_FILLER_AFTER);
    return true;
}

bool readRows (png_structp png, png_infop info, png_bytepp rows) noexcept
{
    if (setjmp (png_jmpbuf (png)) != 0)
        return false;

    png_read_image (png, rows);
    png_read_end (png, info);
    return true;
}

// The rows as libpng left them (R, G, B, A bytes) into the picture's own pixel format.
void convertRows (const juce::Image::BitmapData& rgba, juce::Image::BitmapData& out, bool hasAlpha)
{
    for (int y = 0; y < out.height; ++y)
    {
        const auto* src = rgba.getLinePointer (y);
        auto* dest = out.getLinePointer (y);
        for (int x = 0; x < out.width; ++x, src += 4, dest += out.pixelStride)
        {
            if (hasAlpha)
            {
                auto* pixel = reinterpret_cast<juce::PixelARGB*> (dest);
                pixel->setARGB (src[3], src[0], src[1], src[2]);
                pixel->premultiply();
            }
            else
            {
                reinterpret_cast<juce::PixelRGB*> (dest)->setARGB (0, src[0], src[1], src[2]);
            }
        }
    }
}

juce::Image readPicture (png_structp png, png_infop info, Source& source)
{
    png_set_error_fn (png, nullptr, failQuietly, ignoreWarning);
    png_set_read_fn (png, &source, readFromMemory);

    Header header;
    if (! readHeader (png, info, header) || header.width == 0 || header.height == 0
        || header.width > 0x7fff || header.height > 0x7fff)
        return {};

    // libpng's rows land in an ARGB picture's memory (4 bytes a pixel, the same row length), which
    // is then converted where it lies, or into an RGB picture when there is no alpha.
    const auto width = (int) header.width, height = (int) header.height;
    juce::Image rgba (juce::Image::ARGB, width, height, false, MappedImageType());
    {
        juce::Image::BitmapData rows (rgba, juce::Image::BitmapData::readWrite);
        std::vector<png_bytep> rowPointers ((size_t) height);
        for (int y = 0; y < height; ++y)
            rowPointers[(size_t) y] = rows.getLinePointer (y);
        if (! readRows (png, info, rowPointers.data()))
            return {};

        if (header.hasAlpha)
        {
            convertRows (rows, rows, true);
            return rgba;
        }
    }

    juce::Image rgb (juce::Image::RGB, width, height, false, MappedImageType());
    const juce::Image::BitmapData from (rgba, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData to (rgb, juce::Image::BitmapData::writeOnly);
    convertRows (from, to, false);
    return rgb;
}
} // namespace

juce::Image PngPictureDecoder::decode (const void* data, size_t size)
{
    if (data == nullptr || size < 8 || png_sig_cmp (static_cast<png_const_bytep> (data), 0, 8) != 0)
        return {};

    auto png = png_create_read_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return {};
    auto info = png_create_info_struct (png);
    Source source { static_cast<const juce::uint8*> (data), size, 0 };
    juce::Image picture;
    if (info != nullptr)
        picture = readPicture (png, info, source);
    png_destroy_read_struct (&png, &info, nullptr);
    return picture;
}
