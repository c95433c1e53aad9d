#include "WindowPictures.h"
#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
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

// The pixels the picture itself covers when drawn at that size: the size for the skins and the
// FX-module popup's background, the fitted picture at the display's pixel scale for the AI GEN
// background (the rest of its copy is transparent).
juce::Point<int> coveredPixels (Id id, juce::Point<int> pictureSize, WindowPictures::Size size) noexcept
{
    if (id != WindowPictures::aiGenPopupBackground)
        return { size.width, size.height };
    const auto fitted = std::min ((double) size.width * size.scale / pictureSize.x, (double) size.height * size.scale / pictureSize.y);
    return { (int) std::ceil (pictureSize.x * fitted), (int) std::ceil (pictureSize.y * fitted) };
}

// Every picture is first halved, and the first halving serves every size up to its own.
juce::Image makeMaster (const juce::Image& decoded)
{
    return ScaledSkinCache::halve (decoded);
}

bool masterServes (Id id, const PackedPicture& master, WindowPictures::Size size) noexcept
{
    // The master has the full picture's shape, so its own size stands for it here.
    const auto covered = coveredPixels (id, { master.getWidth(), master.getHeight() }, size);
    return covered.x <= master.getWidth() && covered.y <= master.getHeight();
}
} // namespace

struct WindowPictures::Shared
{
    struct Entry
    {
        std::shared_ptr<const PackedPicture> master, drawn;
        Size drawnSize, expectedSize;
        bool expected = false;
        // The order in which the pictures were asked for at their sizes: the worker takes the
        // lowest first.
        juce::int64 rank = 0;
        // A worker is making the picture at this size now.
        bool making = false;
        Size makingSize;
        // What a worker just made, unpacked, while it packs it: a paint waiting for it takes it
        // at once.
        juce::Image fresh;
        Size freshSize;
        // The master unpacked, kept while the window is being resized.
        juce::Image unpackedMaster;

        bool isReady() const noexcept { return ! expected || (drawn != nullptr && drawnSize == expectedSize); }
    };

    std::mutex mutex;
    std::condition_variable made;
    std::array<Entry, numPictures> entries;
    juce::int64 nextRank = 0;
    bool keepUnpackedMasters = false;
    std::atomic<bool> closed { false };

    // The master of a picture as an image: the one kept unpacked, else unpacked now (and kept
    // while the window is being resized).
    juce::Image unpackMaster (Id id, const PackedPicture& master)
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            if (entries[(size_t) id].unpackedMaster.isValid())
                return entries[(size_t) id].unpackedMaster;
        }
        auto image = master.unpack();
        const std::lock_guard<std::mutex> lock (mutex);
        if (keepUnpackedMasters)
            entries[(size_t) id].unpackedMaster = image;
        return image;
    }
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
    {
        // Halved while at least twice the fitted picture, as the skins are: thin lines survive.
        const auto covered = coveredPixels (id, { source.getWidth(), source.getHeight() }, size);
        return FittedPictureComponent::fit (ScaledSkinCache::halveWhileAtLeast (source, 2 * covered.x, 2 * covered.y),
                                            size.width, size.height, size.scale);
    }
    const auto scaled = ScaledSkinCache::scaleDown (source, size.width, size.height);
    // The skins are opaque: an RGB copy blits without blending.
    return id == fxPopupBackground ? scaled : scaled.convertedToFormat (juce::Image::RGB);
}

juce::Image WindowPictures::get (Id id, Size size, juce::Image spare)
{
    std::shared_ptr<const PackedPicture> master, drawn;
    {
        std::unique_lock<std::mutex> lock (shared->mutex);
        const auto& entry = shared->entries[(size_t) id];
        // A worker already at this very picture is nearer its end than a start from scratch.
        shared->made.wait (lock, [&] { return ! (entry.making && entry.makingSize == size); });
        if (entry.fresh.isValid() && entry.freshSize == size)
            return entry.fresh;
        master = entry.master;
        if (entry.drawn != nullptr && entry.drawnSize == size)
            drawn = entry.drawn;
    }
    if (drawn != nullptr && spare.getReferenceCount() == 1 && drawn->unpackInto (spare))
        return spare;
    // Let go of the spare before a new picture is made, so the two are never held at once.
    spare = {};
    if (drawn != nullptr)
        return drawn->unpack();
    if (master != nullptr && masterServes (id, *master, size))
        return draw (id, shared->unpackMaster (id, *master), size);
    return draw (id, decode (id), size);
}

void WindowPictures::expect (Id id, Size size)
{
    if (size.width <= 0 || size.height <= 0)
        return;
    {
        const std::lock_guard<std::mutex> lock (shared->mutex);
        auto& entry = shared->entries[(size_t) id];
        // Asked for again at the same size, a picture keeps its place in the queue.
        if (! entry.expected || ! (entry.expectedSize == size))
        {
            entry.expected = true;
            entry.expectedSize = size;
            entry.rank = ++shared->nextRank;
        }
        if (entry.isReady())
            return;
    }
    PictureWorker::post ([weak = std::weak_ptr<Shared> (shared)] { readyNext (weak); });
}

void WindowPictures::keepMastersUnpacked (bool shouldKeep)
{
    const std::lock_guard<std::mutex> lock (shared->mutex);
    shared->keepUnpackedMasters = shouldKeep;
    if (! shouldKeep)
        for (auto& entry : shared->entries)
            entry.unpackedMaster = {};
}

bool WindowPictures::isReady() const
{
    const std::lock_guard<std::mutex> lock (shared->mutex);
    for (const auto& entry : shared->entries)
        if (! entry.isReady())
            return false;
    return true;
}

bool WindowPictures::isExpectedAt (Id id, Size size) const
{
    const std::lock_guard<std::mutex> lock (shared->mutex);
    const auto& entry = shared->entries[(size_t) id];
    return entry.expected && entry.expectedSize == size;
}

// On a worker thread: the most urgent picture not ready and not being made, at the size last
// expected, its master decoded first if need be. The window may close at any moment: the work
// then stops at the next step.
void WindowPictures::readyNext (const std::weak_ptr<Shared>& weak)
{
    const auto state = weak.lock();
    if (state == nullptr || state->closed.load())
        return;

    Id id = -1;
    Size size;
    std::shared_ptr<const PackedPicture> master;
    {
        const std::lock_guard<std::mutex> lock (state->mutex);
        for (Id i = 0; i < numPictures; ++i)
        {
            const auto& entry = state->entries[(size_t) i];
            if (! entry.isReady() && ! entry.making && (id < 0 || entry.rank < state->entries[(size_t) id].rank))
                id = i;
        }
        if (id < 0)
            return;
        auto& entry = state->entries[(size_t) id];
        entry.making = true;
        entry.makingSize = size = entry.expectedSize;
        master = entry.master;
    }

    if (master == nullptr)
        master = std::make_shared<const PackedPicture> (makeMaster (decode (id)));
    juce::Image image;
    if (! state->closed.load())
        image = draw (id, masterServes (id, *master, size) ? state->unpackMaster (id, *master) : decode (id), size);

    {
        const std::lock_guard<std::mutex> lock (state->mutex);
        auto& entry = state->entries[(size_t) id];
        entry.master = master;
        entry.making = false;
        entry.fresh = image;
        entry.freshSize = size;
    }
    state->made.notify_all();

    if (image.isValid())
    {
        auto drawn = std::make_shared<const PackedPicture> (image);
        const std::lock_guard<std::mutex> lock (state->mutex);
        auto& entry = state->entries[(size_t) id];
        entry.drawn = std::move (drawn);
        entry.drawnSize = size;
        if (entry.freshSize == size)
            entry.fresh = {};
    }

    // The size may have changed meanwhile: the next task takes that up.
    if (! state->closed.load())
        PictureWorker::post ([weak] { readyNext (weak); });
}
