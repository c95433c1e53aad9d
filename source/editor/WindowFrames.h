#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The frames a window sends to the screen.
//
// On Linux, JUCE holds a window's next paint back while a frame it drew is still on its way to
// the screen: the X server says when it has taken each one. JUCE reads that word only at the
// window's next frame tick, or when the connection wakes the event loop; until then a frame that
// has long arrived still counts as on its way. A round trip made meanwhile (the pointer position,
// whether the window is minimised) reads the word off the connection and leaves it queued,
// unread, so nothing wakes the event loop for it. Elsewhere no frame is ever on its way.
class WindowFrames
{
public:
    // Whether a frame of the window's is on its way to the screen, as far as JUCE has read.
    static bool isFrameOnItsWay (juce::Component& window);
    // Reads which of the window's frames have reached the screen (what the frame tick does
    // before it paints), then says whether one is still on its way. Message thread. Events read
    // along the way wait for HeldInputDispatcher.
    static bool readWhetherFrameOnItsWay (juce::Component& window);
    // Draws what the window has pending now rather than at its next frame tick, having first
    // read which of its frames have reached the screen: only a frame still on its way holds the
    // paint back (to that tick).
    static void drawPendingNow (juce::Component& window);
};
