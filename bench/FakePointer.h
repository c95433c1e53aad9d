#pragma once

// The real pointer of the display, moved, pressed and released through the XTest extension on a
// connection of its own, so the window meets the events exactly as the X server sends them for a
// user's mouse. Linux (X11) only; isAvailable() is false without a display or without XTest.
class FakePointer
{
public:
    FakePointer();
    ~FakePointer();

    bool isAvailable() const noexcept { return display != nullptr; }

    // Each is sent at once (flushed), with no wait for the window to take it.
    void moveTo (int screenX, int screenY);
    void press();
    void release();
    // Waits until the server has taken every event sent so far.
    void sync();

private:
    void* display = nullptr;

    FakePointer (const FakePointer&) = delete;
    FakePointer& operator= (const FakePointer&) = delete;
};
