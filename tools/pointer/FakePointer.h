#pragma once

// The real pointer of the display, moved, pressed and released through the XTest extension on a
// connection of its own, so the window meets the events exactly as the X server sends them for a
// user's mouse. Linux (X11) only; isAvailable() is false without a display or without XTest.
class FakePointer
{
public:
    FakePointer();
    // Releases the button if it is still pressed: the pointer is the whole display's, and a
    // button left down would turn every later press on it into nothing.
    ~FakePointer();

    bool isAvailable() const noexcept { return display != nullptr; }

    // Each is sent at once (flushed), with no wait for the window to take it.
    void moveTo (int screenX, int screenY);
    // To a point of a window (an X window ID), in its own pixels, wherever the window manager has
    // put it.
    void moveOnto (unsigned long window, int x, int y);
    void press();
    void release();
    // Waits until the server has taken every event sent so far.
    void sync();

    // Whether the pointer rests at that point of the window, with no other window over it there:
    // a press now would go to that window, at that point.
    bool restsOn (unsigned long window, int x, int y);

private:
    void* display = nullptr;
    bool pressed = false;

    FakePointer (const FakePointer&) = delete;
    FakePointer& operator= (const FakePointer&) = delete;
};
