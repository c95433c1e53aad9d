/*
 * On Linux, asks JUCE's X window system whether a window still has a frame counted as on its way,
 * after reading the replies already queued for it, and then paints what is pending. Elsewhere no
 * frame is ever on its way, so only the painting is left.
 */
#if defined(__linux__)
 // Set before the JUCE headers are included, so that they declare the X types used below.
 #define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1 // JUCE's X window system
#endif
#include "WindowFrames.h"

#if JUCE_LINUX
namespace
{
::Window nativeWindow (juce::ComponentPeer& peer)
{
    // The peer's native handle is the X window id, passed through a pointer-sized integer.
    return (::Window) (juce::pointer_sized_uint) peer.getNativeHandle();
}
} // namespace

bool WindowFrames::isFrameOnItsWay (juce::Component& window)
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* peer = window.getPeer();
    // This is false when no X window system exists yet or the window has no peer.
    return windowSystem != nullptr && peer != nullptr && windowSystem->getNumPaintsPendingForWindow (nativeWindow (*peer)) > 0;
}

bool WindowFrames::readWhetherFrameOnItsWay (juce::Component& window)
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    if (auto* peer = window.getPeer(); windowSystem != nullptr && peer != nullptr)
        windowSystem->processPendingPaintsForWindow (nativeWindow (*peer));
    return isFrameOnItsWay (window);
}

void WindowFrames::drawPendingNow (juce::Component& window)
{
    // The paint then waits only for a frame that is really still on its way.
    readWhetherFrameOnItsWay (window);
    // A window without a peer has nothing to paint.
    if (auto* peer = window.getPeer())
        peer->performAnyPendingRepaintsNow();
}

#else

bool WindowFrames::isFrameOnItsWay (juce::Component&) { return false; }
bool WindowFrames::readWhetherFrameOnItsWay (juce::Component&) { return false; }

void WindowFrames::drawPendingNow (juce::Component& window)
{
    if (auto* peer = window.getPeer())
        peer->performAnyPendingRepaintsNow();
}

#endif
