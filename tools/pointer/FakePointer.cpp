/*
 * Drives the display's real pointer through XTest on a connection of its own. The constructor
 * keeps that connection only when XTest is present, and the other methods send fake motion or
 * button-1 events on it, flushing each one at once. moveOnto turns window pixels into root
 * coordinates before moving. restsOn walks the window tree under the pointer to find the window a
 * press would reach. Every method except the destructor uses the connection without checking it
 * for null, so callers check isAvailable() first.
 */
#include "FakePointer.h"
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace
{
// The header stores the connection as void*; this casts it back to the Xlib type.
Display* asDisplay (void* d) { return static_cast<Display*> (d); }
} // namespace

FakePointer::FakePointer()
{
    auto* d = XOpenDisplay (nullptr);
    if (d == nullptr)
        return;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    // Without XTest the connection is closed and display stays null, so isAvailable() reports
    // false.
    if (! XTestQueryExtension (d, &eventBase, &errorBase, &major, &minor))
    {
        XCloseDisplay (d);
        return;
    }
    display = d;
}

FakePointer::~FakePointer()
{
    if (display == nullptr)
        return;
    if (pressed)
        release();
    XCloseDisplay (asDisplay (display));
}

void FakePointer::moveTo (int screenX, int screenY)
{
    // Screen -1 makes XTest move the pointer on the screen it is currently on.
    XTestFakeMotionEvent (asDisplay (display), -1, screenX, screenY, CurrentTime);
    XFlush (asDisplay (display));
}

void FakePointer::moveOnto (unsigned long window, int x, int y)
{
    auto* d = asDisplay (display);
    int screenX = 0, screenY = 0;
    Window child = None;
    XTranslateCoordinates (d, window, DefaultRootWindow (d), x, y, &screenX, &screenY, &child);
    moveTo (screenX, screenY);
}

void FakePointer::press()
{
    // Button 1 is the primary button; pressed is recorded so the destructor can release it.
    XTestFakeButtonEvent (asDisplay (display), 1, True, CurrentTime);
    pressed = true;
    XFlush (asDisplay (display));
}

void FakePointer::release()
{
    XTestFakeButtonEvent (asDisplay (display), 1, False, CurrentTime);
    pressed = false;
    XFlush (asDisplay (display));
}

void FakePointer::sync()
{
    XSync (asDisplay (display), False);
}

bool FakePointer::restsOn (unsigned long window, int x, int y)
{
    auto* d = asDisplay (display);
    // Down from the root through the child under the pointer, to the window a press goes to.
    Window under = DefaultRootWindow (d), root = None, child = None;
    int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
    unsigned int mask = 0;
    for (;;)
    {
        // XQueryPointer returns false when the pointer is on a different screen from under, which
        // counts as not resting on the window.
        if (! XQueryPointer (d, under, &root, &child, &rootX, &rootY, &windowX, &windowY, &mask))
            return false;
        // No child means under is the deepest window containing the pointer, and windowX and
        // windowY are in under's own pixels.
        if (child == None)
            break;
        under = child;
    }
    return under == window && windowX == x && windowY == y;
}
