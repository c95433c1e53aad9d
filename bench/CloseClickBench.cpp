// A popup's close mark clicked with the display's real pointer (XTest), as a user clicks it: the
// pointer moved onto the mark, pressed 40 ms later and released 25 ms after the press, without
// moving in between. Each cycle opens the popup (its button's click handler), waits a varying
// while, clicks, and waits for the popup to close. A click is lost when the popup is still open
// a second after the release; the pointer then moves by one pixel, which shows whether the
// release was only held back. Counters: cycles, lost, held back (closed by the move), presses
// that never reached the mark, cycles per second. Each loss is printed with whether Xlib's queue
// held events JUCE had not taken.
//
// TRELLION_CLICK_CYCLES sets the cycles per entry (2000 by default). With
// TRELLION_CLICK_ROUND_TRIPS set, the loop asks the X server whether the window is showing after
// each event it dispatches, as JUCE's own timers and paints make round trips between events: a
// release then often arrives during one, and a window that does not dispatch what such a round
// trip read loses a click in a few dozen.
// Needs a display with a window manager and XTest: run it through bench/on-display.sh.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <juce_gui_basics/juce_gui_basics.h>
#include "editor/HeldInputDispatcher.h"
#include "processor/PLTrellionAudioProcessor.h"
#include "ButtonClick.h"
#include "pointer/FakePointer.h"
#include "MessageLoop.h"

namespace
{
constexpr int pressAfterMoveMs = 40;
constexpr int releaseAfterPressMs = 25;
const juce::Point<int> restingPlace { 1910, 1270 }; // off the window at every size

int cyclesWanted()
{
    const auto* text = std::getenv ("TRELLION_CLICK_CYCLES");
    return text != nullptr ? std::max (1, std::atoi (text)) : 2000;
}

void sleepMs (int ms)
{
    std::this_thread::sleep_for (std::chrono::milliseconds (ms));
}

// Notes whether a press reached the button: its state went to down.
struct PressSeen : juce::Button::Listener
{
    void buttonClicked (juce::Button*) override {}
    void buttonStateChanged (juce::Button* b) override { down = down || b->isDown(); }
    bool down = false;
};

void closeClick (benchmark::State& state, const char* openButton, const char* closeButton, int width, int height)
{
    if (std::getenv ("DISPLAY") == nullptr)
    {
        state.SkipWithError ("needs a display: run bench/on-display.sh");
        return;
    }
    FakePointer pointer;
    if (! pointer.isAvailable())
    {
        state.SkipWithError ("needs the XTest extension");
        return;
    }

    for (auto _ : state)
    {
        juce::ScopedJuceInitialiser_GUI init;
        PLTrellionAudioProcessor processor;
        processor.setRateAndBufferSizeDetails (48000.0, 512);
        processor.prepareToPlay (48000.0, 512);
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        editor->setSize (width, height);
        editor->setTopLeftPosition (20, 20);
        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        editor->setVisible (true);
        pointer.moveTo (restingPlace.x, restingPlace.y);
        MessageLoop::runFor (1.0);

        auto* close = findButton (*editor, closeButton);
        // Once unmeasured: the window manager has framed the window by the time it closes.
        clickButton (*editor, openButton);
        MessageLoop::runFor (0.5);
        clickButton (*editor, closeButton);
        MessageLoop::runFor (0.5);

        const bool askServer = std::getenv ("TRELLION_CLICK_ROUND_TRIPS") != nullptr;
        const auto popupOpen = [&] {
            if (askServer)
                close->isShowing();
            return close->isVisible();
        };
        juce::Random random (4321);
        const auto cycles = cyclesWanted();
        int lost = 0, heldBack = 0, missedPresses = 0;
        const auto start = MessageLoop::wallSeconds();
        for (int cycle = 0; cycle < cycles; ++cycle)
        {
            clickButton (*editor, openButton);
            MessageLoop::runFor (0.03 + 0.06 * random.nextDouble());
            const auto mark = close->getScreenBounds().getCentre();

            PressSeen seen;
            close->addListener (&seen);
            std::atomic<bool> released { false };
            std::thread user ([&] {
                pointer.moveTo (mark.x, mark.y);
                sleepMs (pressAfterMoveMs);
                pointer.press();
                sleepMs (releaseAfterPressMs);
                pointer.release();
                released.store (true);
            });
            MessageLoop::runUntil ([&] { return ! popupOpen() || released.load(); }, 5.0);
            user.join();
            const auto closed = MessageLoop::runUntil ([&] { return ! popupOpen(); }, 1.0);
            close->removeListener (&seen);
            if (! seen.down)
                ++missedPresses;
            if (! closed)
            {
                ++lost;
                const auto held = HeldInputDispatcher::anyHeld();
                pointer.moveTo (mark.x + 1, mark.y);
                const auto closedByMove = MessageLoop::runUntil ([&] { return ! popupOpen(); }, 1.0);
                heldBack += closedByMove ? 1 : 0;
                std::printf ("cycle %d: click lost (press %s; Xlib's queue %s; %s by a 1-px move)\n", cycle,
                             seen.down ? "reached the mark" : "missed", held ? "held events" : "empty", closedByMove ? "closed" : "not closed");
                std::fflush (stdout);
                if (! closedByMove)
                    clickButton (*editor, closeButton);
            }
            pointer.moveTo (restingPlace.x, restingPlace.y);
            MessageLoop::runFor (0.02);
        }
        const auto seconds = MessageLoop::wallSeconds() - start;
        state.counters["cycles"] = cycles;
        state.counters["lost"] = lost;
        state.counters["held_back"] = heldBack;
        state.counters["missed_presses"] = missedPresses;
        state.counters["cycles_per_s"] = cycles / seconds;

        editor->removeFromDesktop();
        processor.editorBeingDeleted (editor.get());
    }
}
} // namespace

BENCHMARK_CAPTURE (closeClick, fx_800x600, "gearButton0", "fxPopupCloseButton", 800, 600)->Iterations (1)->Unit (benchmark::kSecond);
BENCHMARK_CAPTURE (closeClick, fx_1234x777, "gearButton0", "fxPopupCloseButton", 1234, 777)->Iterations (1)->Unit (benchmark::kSecond);
BENCHMARK_CAPTURE (closeClick, fx_1600x1200, "gearButton0", "fxPopupCloseButton", 1600, 1200)->Iterations (1)->Unit (benchmark::kSecond);
BENCHMARK_CAPTURE (closeClick, aigen_800x600, "aiGenButton", "aiGenCloseButton", 800, 600)->Iterations (1)->Unit (benchmark::kSecond);
BENCHMARK_CAPTURE (closeClick, aigen_1234x777, "aiGenButton", "aiGenCloseButton", 1234, 777)->Iterations (1)->Unit (benchmark::kSecond);
BENCHMARK_CAPTURE (closeClick, aigen_1600x1200, "aiGenButton", "aiGenCloseButton", 1600, 1200)->Iterations (1)->Unit (benchmark::kSecond);
