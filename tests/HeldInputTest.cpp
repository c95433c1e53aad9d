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
 #include "pointer/FakePointer.h"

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

struct Case
{
    const char* name;
    const char* openButton;
    const char* target;
    std::function<bool (juce::Component& editor)> acted; // the release did what it does
};

bool hidden (juce::Component& editor, const char* id) { return ! findById (editor, id)->isVisible(); }

// Where the pointer is left after each case: the screen's far corner, away from the windows tests
// open.
const juce::Point<int> restingPlace { 1910, 1270 };
} // namespace
#endif

// Each button of the popups pressed with the display's real pointer, then released while a round
// trip of JUCE's (the pointer position, as JUCE's timers ask for it between events) takes the
// release off the connection: nothing more comes from the server, yet the click must happen.
// Before the window dispatched such held events, the release waited in Xlib's queue until the
// mouse moved again. The pointer rests on the button from before the press until the release, as
// a user's does: JUCE reads its live position whenever the window loses the focus, which other
// clients' windows take at any time.
TEST (HeldInput, APopupButtonReleaseTakenOffTheConnectionBetweenEventsStillClicks)
{
#if ! JUCE_LINUX
    GTEST_SKIP() << "X11 only";
#else
    if (! JuceConnection::isOpen())
        GTEST_SKIP() << "no X display";
    FakePointer pointer;
    if (! pointer.isAvailable())
        GTEST_SKIP() << "no XTest on the X server";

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
        editor.setAlwaysOnTop (true); // no window of another test covers the button
        editor.addToDesktop (0);
        editor.setVisible (true);
        ASSERT_TRUE (runUntil ([&] { return editor.isShowing(); }, 5.0)) << "the window never showed";
        dynamic_cast<juce::Button*> (findById (editor, c.openButton))->onClick();
        runUntil ([] { return false; }, 0.3); // the popup drawn, the window idle

        auto& target = *dynamic_cast<juce::Button*> (findById (editor, c.target));
        auto* peer = editor.getPeer();
        const auto window = (unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle();
        const auto at = (editor.getLocalPoint (&target, target.getLocalBounds().getCentre()).toFloat() * peer->getPlatformScaleFactor()).roundToInt();
        const auto onTarget = [&] { return pointer.restsOn (window, at.x, at.y); };

        pointer.moveOnto (window, at.x, at.y);
        pointer.sync();
        ASSERT_TRUE (onTarget()) << "the pointer did not come to rest on the button";
        ASSERT_TRUE (runUntil ([&] { return target.isOver(); }, 5.0)) << "the window never saw the pointer over the button";

        pointer.press();
        pointer.sync();
        ASSERT_TRUE (runUntil ([&] { return target.isDown(); }, 5.0)) << "the press did not reach the button";
        runUntil ([] { return false; }, 0.05);

        ASSERT_TRUE (onTarget()) << "the pointer left the button before the release";
        ASSERT_TRUE (target.isDown()) << "the button let go before the release";
        pointer.release();
        pointer.sync();
        ASSERT_TRUE (JuceConnection::readable (2000)) << "the release never reached the connection";
        juce::Desktop::getMousePosition(); // a round trip: it reads the release into Xlib's queue
        ASSERT_TRUE (HeldInputDispatcher::anyHeld()) << "the round trip left nothing in Xlib's queue";

        if (! runUntil ([&] { return c.acted (editor); }, 2.0))
            ADD_FAILURE() << (HeldInputDispatcher::anyHeld() ? "the release was held back in Xlib's queue" : "the release was taken but did not click");
        pointer.moveTo (restingPlace.x, restingPlace.y);
        pointer.sync();
        editor.removeFromDesktop();
    }
#endif
}
