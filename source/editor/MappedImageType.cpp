/*
 * Images laid out like JUCE's own software images, whose pixel blocks come from KeptMappings when
 * they reach mappedFromBytes and from malloc below that. Each block goes back the way it came when
 * the pixel data is destroyed. create builds the pixel data and clears it only on request, and
 * clone keeps copies of this type.
 */
#include "MappedImageType.h"
#include <cstdlib>
#include <cstring>
#include <new>
#include "KeptMappings.h"

namespace
{
constexpr int typeId = 0x54726d49;

// The layout of JUCE's own software images, so rows and pixels sit where they would there.
class MappedPixelData : public juce::ImagePixelData
{
public:
    // Rows are padded to a multiple of 4 bytes, and an empty side counts as 1: an RGB image 5 wide
    // has 3 * 5 = 15 bytes of pixels and a lineStride of 16.
    MappedPixelData (juce::Image::PixelFormat formatToUse, int w, int h)
        : ImagePixelData (formatToUse, w, h),
          pixelStride (formatToUse == juce::Image::RGB ? 3 : (formatToUse == juce::Image::ARGB ? 4 : 1)),
          lineStride ((pixelStride * juce::jmax (1, w) + 3) & ~3),
          bytes ((size_t) lineStride * (size_t) juce::jmax (1, h)),
          mapped (bytes >= MappedImageType::mappedFromBytes),
          block (mapped ? KeptMappings::take (bytes) : KeptMappings::Mapping { static_cast<juce::uint8*> (std::malloc (bytes)), bytes, false }),
          pixels (block.pixels)
    {
        // Neither source had memory, so no image with null pixels is ever built.
        if (pixels == nullptr)
            throw std::bad_alloc();
    }

    ~MappedPixelData() override
    {
        if (mapped)
            KeptMappings::give (block);
        else
            std::free (pixels);
    }

    void clear() noexcept
    {
        // Fresh mappings come zeroed already; kept ones hold the pixels of the picture before.
        if (! block.zeroed)
            std::memset (pixels, 0, bytes);
    }

    std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override
    {
        // Listeners are told before drawing, since the renderer may change any pixel.
        sendDataChangeMessage();
        return std::make_unique<juce::LowLevelGraphicsSoftwareRenderer> (juce::Image (*this));
    }

    void initialiseBitmapData (juce::Image::BitmapData& bitmap, int x, int y, juce::Image::BitmapData::ReadWriteMode mode) override
    {
        // For ARGB with lineStride 400, pixel (2, 3) starts 2 * 4 + 3 * 400 = 1208 bytes in.
        const auto offset = (size_t) x * (size_t) pixelStride + (size_t) y * (size_t) lineStride;
        bitmap.data = pixels + offset;
        bitmap.size = bytes - offset;
        bitmap.pixelFormat = pixelFormat;
        bitmap.lineStride = lineStride;
        bitmap.pixelStride = pixelStride;

        if (mode != juce::Image::BitmapData::readOnly)
            sendDataChangeMessage();
    }

    juce::ImagePixelData::Ptr clone() override
    {
        auto* copy = new MappedPixelData (pixelFormat, width, height);
        // Every byte is overwritten, so it does not matter if the copy's block is a kept one
        // holding old pixels.
        std::memcpy (copy->pixels, pixels, bytes);
        return *copy;
    }

    std::unique_ptr<juce::ImageType> createType() const override { return std::make_unique<MappedImageType>(); }

private:
    const int pixelStride, lineStride;
    const size_t bytes;
    const bool mapped;
    const KeptMappings::Mapping block;
    juce::uint8* const pixels;

    JUCE_DECLARE_NON_COPYABLE (MappedPixelData)
};
} // namespace

juce::ImagePixelData::Ptr MappedImageType::create (juce::Image::PixelFormat format, int width, int height, bool clearImage) const
{
    auto* data = new MappedPixelData (format, width, height);
    if (clearImage)
        data->clear();
    return *data;
}

int MappedImageType::getTypeID() const
{
    return typeId;
}

bool MappedImageType::isOfThisType (const juce::Image& image)
{
    return image.isValid() && image.getPixelData()->createType()->getTypeID() == typeId;
}
