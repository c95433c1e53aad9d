/*
 * Answers questions about JUCE's own X display connection, fetching the Display from JUCE's
 * XWindowSystem: whether one exists, whether its socket holds unread data, and how many of a
 * window's MIT-SHM completion events wait in Xlib's queue. Off Linux, every answer is false or
 * zero.
 */
#if defined(__linux__)
 // Defined before JUCE's header so that it exposes the Xlib declarations used below.
 #define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif
#include "JuceConnection.h"
#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_LINUX
 #include <poll.h>

namespace
{
::Display* juceDisplay() { return juce::XWindowSystem::getInstance()->getDisplay(); }
} // namespace

bool JuceConnection::isOpen()
{
    return juceDisplay() != nullptr;
}

bool JuceConnection::readable (int timeoutMs)
{
    if (! isOpen())
        return false;
    pollfd p { ConnectionNumber (juceDisplay()), POLLIN, 0 };
    return poll (&p, 1, timeoutMs) > 0;
}

int JuceConnection::framesArrivedUnread (juce::ComponentPeer& peer)
{
    if (! isOpen())
        return 0;
    auto* display = juceDisplay();
    struct Count
    {
        ::Window window;
        int type;
        int count = 0;
    } arrived { (::Window) (juce::pointer_sized_uint) peer.getNativeHandle(),
                juce::X11Symbols::getInstance()->xShmGetEventBase (display) + ShmCompletion };
    juce::XWindowSystemUtilities::ScopedXLock lock;
    // QueuedAfterFlush also reads whatever is on the socket into Xlib's queue, so the count
    // includes events not yet read.
    XEventsQueued (display, QueuedAfterFlush);
    // Looks at every queued event and takes none.
    XEvent event;
    XCheckIfEvent (
        display, &event, [] (::Display*, XEvent* e, XPointer counted) -> Bool {
            auto& c = *reinterpret_cast<Count*> (counted);
            c.count += e->type == c.type && e->xany.window == c.window ? 1 : 0;
            // Rejecting every event makes XCheckIfEvent visit each queued event and remove none.
            return False;
        },
        reinterpret_cast<XPointer> (&arrived));
    return arrived.count;
}
#else
bool JuceConnection::isOpen() { return false; }
bool JuceConnection::readable (int) { return false; }
int JuceConnection::framesArrivedUnread (juce::ComponentPeer&) { return 0; }
#endif
