#pragma once

namespace juce
{
class ComponentPeer;
}

// JUCE's own connection to the X server, for tests that watch what reaches it (Linux).
namespace JuceConnection
{
// Whether JUCE has a display (false without one, and off Linux).
bool isOpen();
// Whether the server has sent the connection something not read off it yet, waiting at most
// that long for it.
bool readable (int timeoutMs);
// How many of the server's words that a frame of the window's reached the screen have come in
// and wait, unread by JUCE: read off the connection, they are left in Xlib's queue.
int framesArrivedUnread (juce::ComponentPeer&);
} // namespace JuceConnection
