#if defined(__linux__)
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
#else
bool JuceConnection::isOpen() { return false; }
bool JuceConnection::readable (int) { return false; }
#endif
