// Presses and releases reaching the window as the X server delivers them, while JUCE reads its
// connection between events: a release the server has sent must be acted on even when a round
// trip outside JUCE's event callback has taken it off the connection into Xlib's queue.
#include <gtest/gtest.h>
#include <functional>
#include "EditorHarness.h"
#include "JuceConnection.h"
#include "MessageLoop.h"
#include "editor/HeldInputDispatcher.h"

#if JUCE_LINUX
 #include <X11/Xlib.h> // last: its macros clash with names in the headers above

namespace
{
// Runs the message loop, waiting for events as a host's loop does, until the condition holds or
// the time is up; whether it holds.
bool runUntil (const std::function<bool()>& condition, double seconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;
    while (! condition() && juce::Time::getMillisecondCounterHiRes() < end)
        juce::dispatchNextMessageOnSystemQueue (false);
    return condition();
}

juce::Component* findById (juce::Component& parent, const juce::String& id)
{
    for (auto* child : parent.getChildren())
    {
        if (child->getComponentID() == id)
            return child;
        if (auto* found = findById (*child, id))
            return found;
    }
    return nullptr;
}

// A second client of the X server, sending the window button events through the server: they
// reach JUCE's connection and its event handling as a mouse's do.
class ServerSide
{
public:
    ServerSide() : display (XOpenDisplay (nullptr)) {}
    ~ServerSide()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    bool isOpen() const { return display != nullptr; }

    // Left button pressed or released at a point of the window (its own pixels); returns once
    // the server has handled the sending.
    void button (::Window window, juce::Point<int> at, bool down)
    {
        XEvent e {};
        auto& b = e.xbutton;
        b.type = down ? ButtonPress : ButtonRelease;
        b.display = display;
        b.window = window;
        b.root = DefaultRootWindow (display);
        b.subwindow = None;
        b.time = CurrentTime;
        b.x = at.x;
        b.y = at.y;
        b.state = down ? 0 : Button1Mask;
        b.button = Button1;
        b.same_screen = True;
        XSendEvent (display, window, False, down ? ButtonPressMask : ButtonReleaseMask, &e);
        XSync (display, False);
    }

private:
    ::Display* display;
};

struct Case
{
    const char* name;
    const char* openButton;
    const char* target;
    std::function<bool (juce::Component& editor)> acted; // the release did what it does
};

bool hidden (juce::Component& editor, const char* id) { return ! findById (editor, id)->isVisible(); }
} // namespace
#endif

// Each button of the popups pressed, then released while a round trip of JUCE's (the pointer
// position, as JUCE's timers ask for it between events) takes the release off the connection:
// nothing more comes from the server, yet the click must happen. Before the window dispatched
// such held events, the release waited in Xlib's queue until the mouse moved again.
TEST (HeldInput, APopupButtonReleaseTakenOffTheConnectionBetweenEventsStillClicks)
{
#if ! JUCE_LINUX
    GTEST_SKIP() << "X11 only";
#else
    if (! JuceConnection::isOpen())
        GTEST_SKIP() << "no X display";
    ServerSide server;
    if (! server.isOpen())
        GTEST_SKIP() << "no second connection to the X server";

    const Case cases[] {
        { "FX popup close", "gearButton0", "fxPopupCloseButton", [] (auto& e) { return hidden (e, "fxPopupCloseButton"); } },
        { "AI GEN close", "aiGenButton", "aiGenCloseButton", [] (auto& e) { return hidden (e, "aiGenCloseButton"); } },
        { "AI GEN Generate, no description", "aiGenButton", "aiGenGenerateButton",
          [] (auto& e) { return findById (e, "aiGenResultLabel")->isVisible(); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EditorHarness h;
        auto& editor = h.getEditor();
        editor.setSize (800, 600);
        editor.addToDesktop (0);
        editor.setVisible (true);
        ASSERT_TRUE (runUntil ([&] { return editor.isShowing(); }, 5.0));
        dynamic_cast<juce::Button*> (findById (editor, c.openButton))->onClick();
        runUntil ([] { return false; }, 0.3); // the popup drawn, the window idle

        auto& target = *dynamic_cast<juce::Button*> (findById (editor, c.target));
        auto* peer = editor.getPeer();
        const auto window = (::Window) (juce::pointer_sized_uint) peer->getNativeHandle();
        const auto at = (editor.getLocalPoint (&target, target.getLocalBounds().getCentre()).toFloat() * peer->getPlatformScaleFactor()).roundToInt();

        server.button (window, at, true);
        ASSERT_TRUE (runUntil ([&] { return target.isDown(); }, 5.0)) << "the press did not reach the button";
        runUntil ([] { return false; }, 0.05);

        server.button (window, at, false);
        ASSERT_TRUE (JuceConnection::readable (2000)) << "the release never reached the connection";
        juce::Desktop::getMousePosition(); // a round trip: it reads the release into Xlib's queue
        ASSERT_TRUE (HeldInputDispatcher::anyHeld()) << "the round trip left nothing in Xlib's queue";

        EXPECT_TRUE (runUntil ([&] { return c.acted (editor); }, 2.0)) << "the release was held back";
        editor.removeFromDesktop();
    }
#endif
}
