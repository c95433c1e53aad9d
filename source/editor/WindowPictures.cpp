#include "WindowPictures.h"
#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include "PackedPicture.h"
#include "PictureWorker.h"
#include "ScaledSkinCache.h"
#include "VeiledPictureScaler.h"
#include "SkinImages.h"
#include "controls/FittedPictureComponent.h"

namespace
{
using Id = WindowPictures::Id;

thread_local int drawsOnThisThread = 0;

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
        // What was just made, unpacked, until it is packed: a paint waiting for it takes it at
        // once. While the window is being resized it is not packed at all: the next size is
        // usually a new one, so the packing would only keep a worker from it.
        juce::Image fresh;
        Size freshSize;
        bool packing = false;
        // getIfMade went without it and it has not been taken since: the message thread is told
        // when it is made.
        bool awaited = false;
        // The master unpacked, kept while the window is being resized.
        juce::Image unpackedMaster;

        bool isReady() const noexcept { return ! expected || (drawn != nullptr && drawnSize == expectedSize); }
        bool hasFreshAt (Size size) const noexcept { return fresh.isValid() && freshSize == size; }
        // Whether a worker has something to do for it: make it at the size expected, or pack
        // what was made at that size once the window is no longer being resized.
        bool needsWork (bool resizing) const noexcept
        {
            return ! isReady() && ! making && ! packing && ! (resizing && hasFreshAt (expectedSize));
        }
    };

    std::mutex mutex;
    std::condition_variable made;
    std::array<Entry, numPictures> entries;
    juce::int64 nextRank = 0;
    bool keepUnpackedMasters = false;
    std::atomic<bool> closed { false };
    // Message thread only.
    std::function<void (Id)> onMade;

    // Tells the message thread that a picture it waits for is made.
    static void announce (const std::weak_ptr<Shared>& weak, Id id)
    {
        juce::MessageManager::callAsync ([weak, id] {
            const auto state = weak.lock();
            if (state != nullptr && ! state->closed.load() && state->onMade)
                state->onMade (id);
        });
    }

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

    // The master made first is the one kept (a worker may have made one meanwhile).
    std::shared_ptr<const PackedPicture> keepMaster (Id id, std::shared_ptr<const PackedPicture> master)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        auto& kept = entries[(size_t) id].master;
        if (kept == nullptr)
            kept = std::move (master);
        return kept;
    }

    // Marks the picture as being made at that size, when it is expected there and nobody has
    // it yet, so no one else starts on it.
    bool claim (Id id, Size size)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        auto& entry = entries[(size_t) id];
        if (entry.making || ! entry.expected || ! (entry.expectedSize == size) || entry.hasFreshAt (size)
            || (entry.drawn != nullptr && entry.drawnSize == size))
            return false;
        entry.making = true;
        entry.makingSize = size;
        return true;
    }

    // Hands over what was made for a claim; a worker packs it once the window is no longer
    // being resized.
    void deliver (Id id, Size size, const juce::Image& image)
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            auto& entry = entries[(size_t) id];
            entry.making = false;
            if (image.isValid())
            {
                entry.fresh = image;
                entry.freshSize = size;
            }
        }
        made.notify_all();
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

int WindowPictures::getDrawsOnThisThread() noexcept
{
    return drawsOnThisThread;
}

juce::Image WindowPictures::draw (Id id, const juce::Image& source, Size size)
{
    ++drawsOnThisThread;
    if (id == aiGenPopupBackground)
    {
        // Halved while at least twice the fitted picture, as the skins are: thin lines survive.
        const auto covered = coveredPixels (id, { source.getWidth(), source.getHeight() }, size);
        return FittedPictureComponent::fit (ScaledSkinCache::halveWhileAtLeast (source, 2 * covered.x, 2 * covered.y),
                                            size.width, size.height, size.scale);
    }
    if (id == fxPopupBackground)
        return VeiledPictureScaler::rescaled (ScaledSkinCache::halveWhileAtLeast (source, 2 * size.width, 2 * size.height),
                                              size.width, size.height);
    // The skins are opaque: an RGB copy blits without blending.
    return ScaledSkinCache::scaleDown (source, size.width, size.height).convertedToFormat (juce::Image::RGB);
}

juce::Image WindowPictures::get (Id id, Size size, juce::Image spare)
{
    return take (id, size, std::move (spare), true);
}

juce::Image WindowPictures::getIfMade (Id id, Size size)
{
    return take (id, size, {}, false);
}

void WindowPictures::setOnMade (std::function<void (Id)> callback)
{
    shared->onMade = std::move (callback);
}

bool WindowPictures::isMadeAt (Id id, Size size) const
{
    const std::lock_guard<std::mutex> lock (shared->mutex);
    const auto& entry = shared->entries[(size_t) id];
    return entry.hasFreshAt (size) || (entry.drawn != nullptr && entry.drawnSize == size);
}

bool WindowPictures::isAwaitingAny() const
{
    const std::lock_guard<std::mutex> lock (shared->mutex);
    for (const auto& entry : shared->entries)
        if (entry.awaited)
            return true;
    return false;
}

juce::Image WindowPictures::take (Id id, Size size, juce::Image spare, bool makeHere)
{
    std::shared_ptr<const PackedPicture> master, drawn;
    {
        std::unique_lock<std::mutex> lock (shared->mutex);
        auto& entry = shared->entries[(size_t) id];
        // A worker already at this very picture is nearer its end than a start from scratch.
        shared->made.wait (lock, [&] { return ! (entry.making && entry.makingSize == size); });
        entry.awaited = false;
        if (entry.hasFreshAt (size))
            return entry.fresh;
        master = entry.master;
        if (entry.drawn != nullptr && entry.drawnSize == size)
            drawn = entry.drawn;
        // Only while the window is being resized: a window opening or given a size once shows
        // its pictures at their sizes from the first paint.
        makeHere = makeHere || ! shared->keepUnpackedMasters;
        entry.awaited = drawn == nullptr && ! makeHere;
    }
    if (drawn == nullptr && ! makeHere)
    {
        expect (id, size);
        return {};
    }
    if (drawn != nullptr && spare.getReferenceCount() == 1 && drawn->unpackInto (spare))
        return spare;
    // Let go of the spare before a new picture is made, so the two are never held at once.
    spare = {};
    if (drawn != nullptr)
        return drawn->unpack();

    // Made here, it is made for the workers too: one about to start on it would make it again
    // and be late for the next size.
    const bool claimed = shared->claim (id, size);
    juce::Image decoded;
    if (master == nullptr)
    {
        // Decoded here, the master is kept, so no worker decodes the picture again.
        decoded = decode (id);
        master = shared->keepMaster (id, std::make_shared<const PackedPicture> (makeMaster (decoded)));
    }
    const auto image = masterServes (id, *master, size) ? draw (id, shared->unpackMaster (id, *master), size)
                                                        : draw (id, decoded.isValid() ? decoded : decode (id), size);
    if (claimed)
        shared->deliver (id, size, image);
    return image;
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

void WindowPictures::setResizing (bool resizing)
{
    if (resizing && keepingMappings == nullptr)
        keepingMappings = std::make_unique<KeptMappings::WhileResizing>();
    else if (! resizing)
        keepingMappings.reset();

    bool toPack = false;
    {
        const std::lock_guard<std::mutex> lock (shared->mutex);
        shared->keepUnpackedMasters = resizing;
        for (auto& entry : shared->entries)
        {
            if (resizing && ! entry.isReady())
                entry.expected = false;
            if (! resizing)
                entry.unpackedMaster = {};
            toPack = toPack || entry.needsWork (resizing);
        }
    }
    // What was made while the window was being resized is packed now.
    if (toPack)
        PictureWorker::post ([weak = std::weak_ptr<Shared> (shared)] { readyNext (weak); });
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
    juce::Image image; // made at that size before, and only to be packed now
    {
        const std::lock_guard<std::mutex> lock (state->mutex);
        for (Id i = 0; i < numPictures; ++i)
        {
            const auto& entry = state->entries[(size_t) i];
            if (! entry.needsWork (state->keepUnpackedMasters))
                continue;
            // One shown standing in goes first.
            const auto& best = state->entries[(size_t) (id < 0 ? i : id)];
            if (id < 0 || (entry.awaited && ! best.awaited) || (entry.awaited == best.awaited && entry.rank < best.rank))
                id = i;
        }
        if (id < 0)
            return;
        auto& entry = state->entries[(size_t) id];
        size = entry.expectedSize;
        if (entry.hasFreshAt (size))
        {
            entry.packing = true;
            image = entry.fresh;
        }
        else
        {
            entry.making = true;
            entry.makingSize = size;
            master = entry.master;
        }
    }

    if (! image.isValid())
    {
        if (master == nullptr)
            master = std::make_shared<const PackedPicture> (makeMaster (decode (id)));
        if (! state->closed.load())
            image = draw (id, masterServes (id, *master, size) ? state->unpackMaster (id, *master) : decode (id), size);

        bool resizing = false, announced = false;
        {
            const std::lock_guard<std::mutex> lock (state->mutex);
            auto& entry = state->entries[(size_t) id];
            entry.master = master;
            entry.making = false;
            if (image.isValid())
            {
                entry.fresh = image;
                entry.freshSize = size;
            }
            resizing = state->keepUnpackedMasters;
            entry.packing = image.isValid() && ! resizing;
            // The window wants to know of one it went without, and while it is being resized of
            // each picture for the size it has now: a paint can then show the new size at once.
            announced = image.isValid() && (entry.awaited || (resizing && entry.expected && entry.expectedSize == size));
        }
        state->made.notify_all();
        if (announced)
            Shared::announce (weak, id);
        if (resizing)
            image = {};
    }

    if (image.isValid())
    {
        auto drawn = std::make_shared<const PackedPicture> (image);
        const std::lock_guard<std::mutex> lock (state->mutex);
        auto& entry = state->entries[(size_t) id];
        entry.drawn = std::move (drawn);
        entry.drawnSize = size;
        entry.packing = false;
        if (entry.freshSize == size)
            entry.fresh = {};
    }

    // The size may have changed meanwhile: the next task takes that up.
    if (! state->closed.load())
        PictureWorker::post ([weak] { readyNext (weak); });
}
