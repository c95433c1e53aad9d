#include "MappedImageType.h"
#include <cstdlib>
#include <cstring>
#include <new>
#if JUCE_WINDOWS
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #include <windows.h>
#else
 #include <sys/mman.h>
#endif

namespace
{
constexpr int typeId = 0x54726d49;

juce::uint8* mapPixels (size_t bytes)
{
   #if JUCE_WINDOWS
    return static_cast<juce::uint8*> (VirtualAlloc (nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
   #else
    // Every page is put in place writable at once. JUCE's renderer blends, reading each pixel
    // before it writes it; a fresh page read first is the system's shared zero page, and the
    // write after it copies that page and flushes the address from every core the process runs
    // on, an interrupt to each. With two workers drawing side by side that doubled the time of
    // every picture, and so of each step of a drag with a popup open.
    int flags = MAP_PRIVATE | MAP_ANONYMOUS;
   #ifdef MAP_POPULATE
    flags |= MAP_POPULATE;
   #endif
    auto* p = mmap (nullptr, bytes, PROT_READ | PROT_WRITE, flags, -1, 0);
    return p == MAP_FAILED ? nullptr : static_cast<juce::uint8*> (p);
   #endif
}

void unmapPixels (juce::uint8* pixels, size_t bytes) noexcept
{
   #if JUCE_WINDOWS
    juce::ignoreUnused (bytes);
    VirtualFree (pixels, 0, MEM_RELEASE);
   #else
    munmap (pixels, bytes);
   #endif
}

// The layout of JUCE's own software images, so rows and pixels sit where they would there.
class MappedPixelData : public juce::ImagePixelData
{
public:
    MappedPixelData (juce::Image::PixelFormat formatToUse, int w, int h)
        : ImagePixelData (formatToUse, w, h),
          pixelStride (formatToUse == juce::Image::RGB ? 3 : (formatToUse == juce::Image::ARGB ? 4 : 1)),
          lineStride ((pixelStride * juce::jmax (1, w) + 3) & ~3),
          bytes ((size_t) lineStride * (size_t) juce::jmax (1, h)),
          mapped (bytes >= MappedImageType::mappedFromBytes),
          pixels (mapped ? mapPixels (bytes) : static_cast<juce::uint8*> (std::malloc (bytes)))
    {
        if (pixels == nullptr)
            throw std::bad_alloc();
    }

    ~MappedPixelData() override
    {
        if (mapped)
            unmapPixels (pixels, bytes);
        else
            std::free (pixels);
    }

    void clear() noexcept
    {
        // Fresh mappings come zeroed already.
        if (! mapped)
            std::memset (pixels, 0, bytes);
    }

    std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override
    {
        sendDataChangeMessage();
        return std::make_unique<juce::LowLevelGraphicsSoftwareRenderer> (juce::Image (*this));
    }

    void initialiseBitmapData (juce::Image::BitmapData& bitmap, int x, int y, juce::Image::BitmapData::ReadWriteMode mode) override
    {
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
        std::memcpy (copy->pixels, pixels, bytes);
        return *copy;
    }

    std::unique_ptr<juce::ImageType> createType() const override { return std::make_unique<MappedImageType>(); }

private:
    const int pixelStride, lineStride;
    const size_t bytes;
    const bool mapped;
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
