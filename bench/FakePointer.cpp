/*
 * Drives the display's real pointer through XTest. The constructor opens its own display
 * connection and keeps it only when XTest is present. Each move, press or release is flushed at
 * once, so the server sees it without waiting.
 */
#include "FakePointer.h"
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace
{
Display* asDisplay (void* d) { return static_cast<Display*> (d); }
} // namespace

FakePointer::FakePointer()
{
    auto* d = XOpenDisplay (nullptr);
    if (d == nullptr)
        return;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (! XTestQueryExtension (d, &eventBase, &errorBase, &major, &minor))
    {
        XCloseDisplay (d);
        return;
    }
    display = d;
}

FakePointer::~FakePointer()
{
    if (display != nullptr)
        XCloseDisplay (asDisplay (display));
}

void FakePointer::moveTo (int screenX, int screenY)
{
    // Screen -1 is the current screen; CurrentTime applies the event with no delay.
    XTestFakeMotionEvent (asDisplay (display), -1, screenX, screenY, CurrentTime);
    XFlush (asDisplay (display));
}

void FakePointer::press()
{
    // Button 1 is the primary button.
    XTestFakeButtonEvent (asDisplay (display), 1, True, CurrentTime);
    XFlush (asDisplay (display));
}

void FakePointer::release()
{
    XTestFakeButtonEvent (asDisplay (display), 1, False, CurrentTime);
    XFlush (asDisplay (display));
}

void FakePointer::sync()
{
    XSync (asDisplay (display), False);
}
