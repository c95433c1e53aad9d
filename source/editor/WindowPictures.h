#pragma once

#include <array>
#include <functional>
#include <memory>
#include <juce_graphics/juce_graphics.h>
#include "KeptMappings.h"

// The window's ten embedded pictures (eight page skins, two popup backgrounds), each readied in
// the background at the size it is drawn, so a page flip, a popup's first opening or a new window
// size never waits for a 3200 x 2400 picture to be decoded on the message thread.
//
// Every picture is decoded once, on a PictureWorker thread, into a master kept packed (its first
// halving, which serves every size up to its own), well under a megabyte each; from it
// the picture at the size asked for is made and kept packed too. The message thread only unpacks: the copy readied at that size when
// there is one, else the master, scaled now, else (before the worker got to it) the picture
// decoded now. Whichever way, the same pixels. While the window is being resized it makes
// nothing: the picture shown stands in, scaled, until a worker has made the new size's.
//
// The state the worker uses is shared with its tasks; the window lets go of it on closing and a
// task under way finishes without it, so closing never waits for a decode.
class WindowPictures
{
public:
    // Which picture: the skin of page 1..8, or a popup's background.
    using Id = int;
    static constexpr Id fxPopupBackground = 8;
    static constexpr Id aiGenPopupBackground = 9;
    static constexpr int numPictures = 10;
    // Pages outside 1..8 get page 1's skin.
    static Id pageSkin (int page) noexcept;

    // The size a picture is drawn at: its pixels, and for the AI GEN background the component's
    // size with the display's pixel scale.
    struct Size
    {
        int width = 0, height = 0;
        float scale = 1.0f;
        bool operator== (const Size& other) const noexcept { return width == other.width && height == other.height && scale == other.scale; }
    };

    WindowPictures();
    ~WindowPictures();

    // The picture as drawn at that size. Message thread. A picture no longer needed (the one shown
    // until now) may be handed back: when nothing else holds it and it has the readied copy's
    // size, that copy is unpacked into its pixels, so a page flip reuses the shown page's buffer
    // instead of mapping and page-faulting a fresh one.
    juce::Image get (Id, Size, juce::Image spare = {});
    // As get, but while the window is being resized the picture is never made on this thread:
    // when it is neither made nor being made at that size, nothing (the caller shows the picture
    // it has, scaled), and once a worker has made it the function given to setOnMade is called
    // with its id. Message thread.
    juce::Image getIfMade (Id, Size);
    // Called on the message thread for a picture getIfMade went without, and for each picture a
    // worker makes at the size expected while the window is being resized, once it is made: the
    // window can then draw a new size the moment all it shows is made there, instead of at the
    // display's next frame tick.
    void setOnMade (std::function<void (Id)>);
    // Whether the picture is made at that size and waits to be taken, so taking it does not
    // wait. Any thread.
    bool isMadeAt (Id, Size) const;
    // The size the picture will be drawn at next: readied in the background. Message thread.
    void expect (Id, Size);

    // While the window is being resized, the masters used are kept unpacked, so each new size
    // only scales; what is made is not packed, since the next size is usually a new one; and
    // what was asked for before and is not made yet is dropped, so the workers go straight to
    // what is asked for next; and the pictures' freed pixel mappings are kept for the next
    // size's. Once the size has settled the masters are let go of, the kept mappings handed back
    // and what was made is packed. Message thread.
    void setResizing (bool);

    // Whether every picture expected is ready at its size, and whether one is expected at a size
    // (for tests and benchmarks).
    bool isReady() const;
    bool isExpectedAt (Id, Size) const;
    // Whether a picture getIfMade went without has not been taken since (for benchmarks).
    bool isAwaitingAny() const;

    // Where a picture shown stands at the size it is to be drawn at now: drawn at that size,
    // made there and waiting to be drawn, or still being made (a stand-in shows meanwhile).
    enum class Progress
    {
        drawn,
        made,
        notMade
    };
    // The progress of a picture shown, from whether it was drawn at its size and the pictures'
    // own state. Message thread.
    Progress progress (Id id, Size size, bool drawnAtSize) const
    {
        return drawnAtSize ? Progress::drawn : (isMadeAt (id, size) ? Progress::made : Progress::notMade);
    }

    // How the picture is made at a size from the decoded picture or from its master.
    static juce::Image draw (Id, const juce::Image& source, Size);
    // How many pictures draw made on the calling thread so far (for tests).
    static int getDrawsOnThisThread() noexcept;

private:
    struct Shared;
    static void readyNext (const std::weak_ptr<Shared>&);
    juce::Image take (Id, Size, juce::Image spare, bool makeHere);

    std::shared_ptr<Shared> shared;
    std::unique_ptr<KeptMappings::WhileResizing> keepingMappings;

    JUCE_DECLARE_NON_COPYABLE (WindowPictures)
};
