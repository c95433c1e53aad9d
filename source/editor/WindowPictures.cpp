#include "WindowPictures.h"
#include <atomic>
#include <mutex>
#include "PackedPicture.h"
#include "PictureWorker.h"
#include "ScaledSkinCache.h"
#include "SkinImages.h"
#include "controls/FittedPictureComponent.h"

namespace
{
using Id = WindowPictures::Id;

juce::Image decode (Id id)
{
    if (id == WindowPictures::fxPopupBackground)
        return SkinImages::getFxPopupBackground();
    if (id == WindowPictures::aiGenPopupBackground)
        return SkinImages::getAiGenPopupBackground();
    return SkinImages::getPageSkin (id + 1);
}

// The AI GEN background is drawn from full size; the others are halved first, and the first
// halving serves every size up to its own.
bool isDrawnFromFullSize (Id id) noexcept
{
    return id == WindowPictures::aiGenPopupBackground;
}

juce::Image makeMaster (Id id, const juce::Image& decoded)
{
    return isDrawnFromFullSize (id) ? decoded : ScaledSkinCache::halve (decoded);
}

bool masterServes (Id id, const PackedPicture& master, WindowPictures::Size size) noexcept
{
    return isDrawnFromFullSize (id) || (size.width <= master.getWidth() && size.height <= master.getHeight());
}
} // namespace

struct WindowPictures::Shared
{
    struct Entry
    {
        std::shared_ptr<const PackedPicture> master, drawn;
        Size drawnSize, expectedSize;
        bool expected = false, queued = false;
    };

    std::mutex mutex;
    std::array<Entry, numPictures> entries;
    std::atomic<bool> closed { false };
};

WindowPictures::Id WindowPictures::pageSkin (int page) noexcept
{
    return page >= 1 && page <= 8 ? page - 1 : 0;
}

WindowPictures::WindowPictures() : shared (std::make_shared<Shared>()) {}

WindowPictures::~WindowPictures()
{
    shared->closed.store (true);
}

juce::Image WindowPictures::draw (Id id, const juce::Image& source, Size size)
{
    if (id == aiGenPopupBackground)
        return FittedPictureComponent::fit (source, size.width, size.height, size.scale);
    const auto scaled = ScaledSkinCache::scaleDown (source, size.width, size.height);
    // The skins are opaque: an RGB copy blits without blending.
    return id == fxPopupBackground ? scaled : scaled.convertedToFormat (juce::Image::RGB);
}

juce::Image WindowPictures::get (Id id, Size size)
{
    std::shared_ptr<const PackedPicture> master, drawn;
    {
        const std::lock_guard<std::mutex> lock (shared->mutex);
        const auto& entry = shared->entries[(size_t) id];
        master = entry.master;
        if (entry.drawn != nullptr && entry.drawnSize == size)
            drawn = entry.drawn;
    }
    if (drawn != nullptr)
        return drawn->unpack();
    if (master != nullptr && masterServes (id, *master, size))
        return draw (id, master->unpack(), size);
    return draw (id, decode (id), size);
}

void WindowPictures::expect (Id id, Size size)
{
    {
        const std::lock_guard<std::mutex> lock (shared->mutex);
        auto& entry = shared->entries[(size_t) id];
        entry.expected = true;
        entry.expectedSize = size;
        if (entry.queued || (entry.drawn != nullptr && entry.drawnSize == size))
            return;
        entry.queued = true;
    }
    PictureWorker::post ([weak = std::weak_ptr<Shared> (shared), id] { ready (weak, id); });
}

bool WindowPictures::isReady() const
{
    const std::lock_guard<std::mutex> lock (shared->mutex);
    for (const auto& entry : shared->entries)
        if (entry.expected && (entry.drawn == nullptr || ! (entry.drawnSize == entry.expectedSize)))
            return false;
    return true;
}

// On a worker thread: the picture at the size last expected, its master decoded first if need
// be. The window may close at any moment: the work then stops at the next step.
void WindowPictures::ready (const std::weak_ptr<Shared>& weak, Id id)
{
    const auto state = weak.lock();
    if (state == nullptr || state->closed.load())
        return;

    Size size;
    std::shared_ptr<const PackedPicture> master;
    {
        const std::lock_guard<std::mutex> lock (state->mutex);
        auto& entry = state->entries[(size_t) id];
        entry.queued = false;
        if (entry.drawn != nullptr && entry.drawnSize == entry.expectedSize)
            return;
        size = entry.expectedSize;
        master = entry.master;
    }

    if (master == nullptr)
    {
        master = std::make_shared<const PackedPicture> (makeMaster (id, decode (id)));
        const std::lock_guard<std::mutex> lock (state->mutex);
        state->entries[(size_t) id].master = master;
    }
    if (state->closed.load())
        return;

    const auto source = masterServes (id, *master, size) ? master->unpack() : decode (id);
    auto drawn = std::make_shared<const PackedPicture> (draw (id, source, size));
    const std::lock_guard<std::mutex> lock (state->mutex);
    auto& entry = state->entries[(size_t) id];
    if (entry.expectedSize == size)
    {
        entry.drawn = std::move (drawn);
        entry.drawnSize = size;
    }
}
