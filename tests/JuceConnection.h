#pragma once

// JUCE's own connection to the X server, for tests that watch what reaches it (Linux).
namespace JuceConnection
{
// Whether JUCE has a display (false without one, and off Linux).
bool isOpen();
// Whether the server has sent the connection something not read off it yet, waiting at most
// that long for it.
bool readable (int timeoutMs);
} // namespace JuceConnection
