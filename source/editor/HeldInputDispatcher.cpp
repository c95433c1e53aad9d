#if defined(__linux__)
 #define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1 // JUCE's X window system: its display and lock
#endif
#include "HeldInputDispatcher.h"
#include "WindowFrames.h"

#if JUCE_LINUX
 #include <juce_events/native/juce_linux_EventLoopInternal.h>

namespace
{
::Display* juceDisplay()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    return windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
}
} // namespace

bool HeldInputDispatcher::anyHeld()
{
    auto* display = juceDisplay();
    if (display == nullptr)
        return false;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    return QLength (display) > 0;
}

void HeldInputDispatcher::dispatchHeld()
{
    // The handler JUCE runs when the connection turns readable: it takes every queued event.
    if (auto* display = juceDisplay(); display != nullptr && anyHeld())
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (ConnectionNumber (display));
}

// The check runs in the frame tick, the dispatch in a message of its own right after it: the
// tick is the window's own callback, which goes on to paint, and an event handled inside it could
// take the window away under it. The tick's own round trip comes after this check: while the
// window's last frame is on its way to the screen, the tick asks the server whether it has
// arrived, which is where a release is most often held. So the message is posted then as well,
// and takes what that question held.
struct HeldInputDispatcher::Watch : private juce::AsyncUpdater
{
    explicit Watch (juce::Component& w)
        : window (w),
          tick (&w, [this] {
              if (anyHeld() || WindowFrames::isFrameOnItsWay (window))
                  triggerAsyncUpdate();
          })
    {
    }

    void handleAsyncUpdate() override { dispatchHeld(); }

    juce::Component& window;
    juce::VBlankAttachment tick;
};

HeldInputDispatcher::HeldInputDispatcher (juce::Component& window) : watch (std::make_unique<Watch> (window)) {}

#else

bool HeldInputDispatcher::anyHeld() { return false; }
void HeldInputDispatcher::dispatchHeld() {}

struct HeldInputDispatcher::Watch
{
};

HeldInputDispatcher::HeldInputDispatcher (juce::Component&) {}

#endif

HeldInputDispatcher::~HeldInputDispatcher() = default;
