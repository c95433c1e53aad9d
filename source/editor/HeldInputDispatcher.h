#pragma once

#include <memory>
#include <juce_gui_basics/juce_gui_basics.h>

// Hands the window input that the window system has delivered but JUCE has not taken.
//
// On Linux, JUCE takes X events only when its connection to the X server turns readable. Every
// round trip JUCE makes on the message thread outside that moment (Component::isShowing asking
// whether the window is minimised, a paint checking that its last frame reached the screen, the
// pointer position) also reads whatever the server has sent meanwhile into Xlib's queue; the
// connection is then drained, so nothing wakes the event loop, and a button release can wait
// there, unseen, until the mouse moves again. At each of the window's frame ticks this looks at
// that queue and, when it holds events, has JUCE's own X event handler take them right after the
// tick, in order, as if they had just arrived: a release is acted on within a frame. Elsewhere it
// does nothing.
class HeldInputDispatcher
{
public:
    explicit HeldInputDispatcher (juce::Component& window);
    ~HeldInputDispatcher();

    // Whether Xlib's queue holds events JUCE has not taken (false where there is no X).
    static bool anyHeld();

private:
    // Has JUCE's X event handler take them now (message thread).
    static void dispatchHeld();

    struct Watch;
    std::unique_ptr<Watch> watch;

    JUCE_DECLARE_NON_COPYABLE (HeldInputDispatcher)
};
