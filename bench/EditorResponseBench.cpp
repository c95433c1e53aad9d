// How long the window keeps the user waiting, click (or new size) to the new picture drawn on
// screen: a page flip, a popup's first opening, and a new window size with a popup open. The
// window is put on the desktop and left open for a second first, as a user would see it; each
// figure is the median (and the longest) of several, in milliseconds, in counters.
//
// "Drawn" is when the window's last child has painted in the paint that follows (the first one
// with every picture at its new size): a transparent probe lies above every other child, so the
// whole picture is on its way to the screen then.
// Needs a display with a window manager: run it through bench/on-display.sh.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>
#include <juce_gui_basics/juce_gui_basics.h>
#include "editor/PLTrellionAudioProcessorEditor.h"
#include "processor/PLTrellionAudioProcessor.h"
#include "ButtonClick.h"
#include "MessageLoop.h"

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr double openSeconds = 1.0; // the window has been open a second
constexpr int flips = 16;
constexpr int windows = 5;

// Paints nothing and takes no clicks; notes the time of each paint that reaches it, and whether
// that paint drew every picture at the window's size.
class PaintProbe : public juce::Component
{
public:
    PaintProbe()
    {
        setInterceptsMouseClicks (false, false);
        setOpaque (false);
    }
    void paint (juce::Graphics&) override
    {
        lastPaintMs = juce::Time::getMillisecondCounterHiRes();
        ++paints;
        if (auto* editor = dynamic_cast<PLTrellionAudioProcessorEditor*> (getParentComponent()))
            exact = editor->showsEveryPictureAtItsSize();
    }

    double lastPaintMs = 0.0;
    int paints = 0;
    bool exact = false;
};

// The window on the desktop, with the probe above all its children.
class OpenWindow
{
public:
    OpenWindow (int width, int height)
    {
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
        editor.reset (processor.createEditor());
        editor->setSize (width, height);
        editor->setTopLeftPosition (20, 20);
        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        editor->setVisible (true);
        editor->addAndMakeVisible (probe);
        probe.setBounds (editor->getLocalBounds());
        MessageLoop::runFor (openSeconds);
    }

    ~OpenWindow()
    {
        editor->removeChildComponent (&probe);
        editor->removeFromDesktop();
        processor.editorBeingDeleted (editor.get());
    }

    // Milliseconds from the action to the end of the next full paint.
    double timeToDrawn (const std::function<void()>& action)
    {
        const auto paints = probe.paints;
        const auto start = juce::Time::getMillisecondCounterHiRes();
        action();
        probe.setBounds (editor->getLocalBounds());
        probe.toFront (false);
        MessageLoop::runUntil ([&] { return probe.paints != paints; }, 10.0);
        // A paint that showed a picture standing in (scaled) while the workers made it at the
        // new size does not count: drawn means every picture at its own size.
        auto& pictures = dynamic_cast<PLTrellionAudioProcessorEditor&> (*editor).getPictures();
        for (int more = 0; more < 10 && (pictures.isAwaitingAny() || ! probe.exact); ++more)
        {
            const auto before = probe.paints;
            MessageLoop::runUntil ([&] { return probe.paints != before; }, 10.0);
        }
        return probe.lastPaintMs - start;
    }

    juce::Component& getEditor() { return *editor; }

private:
    juce::ScopedJuceInitialiser_GUI init;
    PLTrellionAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    PaintProbe probe;
};

struct Figures
{
    std::vector<double> ms;

    void report (benchmark::State& state, const std::string& name)
    {
        if (ms.empty())
            return;
        std::sort (ms.begin(), ms.end());
        state.counters[name + "_median_ms"] = ms[ms.size() / 2];
        state.counters[name + "_max_ms"] = ms.back();
    }
};

bool needsDisplay (benchmark::State& state)
{
    if (std::getenv ("DISPLAY") != nullptr)
        return false;
    state.SkipWithError ("needs a display: run bench/on-display.sh");
    return true;
}

// Next-page clicks, in turn after a rest and right after the last flip was drawn (while that
// frame may still be on its way to the screen).
void pageFlip (benchmark::State& state, int width, int height)
{
    if (needsDisplay (state))
        return;
    for (auto _ : state)
    {
        OpenWindow window (width, height);
        Figures quick, rested;
        for (int i = 0; i < flips; ++i)
        {
            const bool afterRest = i % 2 == 0;
            if (afterRest)
                MessageLoop::runFor (0.5);
            const auto ms = window.timeToDrawn ([&] { clickButton (window.getEditor(), "pageButton1"); });
            (afterRest ? rested : quick).ms.push_back (ms);
        }
        quick.report (state, "flip_quick");
        rested.report (state, "flip_rested");
    }
}

// The first opening of a popup, each in a window of its own.
void popupFirstOpen (benchmark::State& state, const char* openButton)
{
    if (needsDisplay (state))
        return;
    for (auto _ : state)
    {
        Figures first;
        for (int w = 0; w < windows; ++w)
        {
            OpenWindow window (800, 600);
            first.ms.push_back (window.timeToDrawn ([&] { clickButton (window.getEditor(), openButton); }));
        }
        first.report (state, "first_open");
    }
}

// A continuous 20-step drag of the window's corner from one size to another, evenly spaced, its
// last step at the size given; each step's time into figures.
struct DragRange
{
    int fromWidth, fromHeight, toWidth, toHeight;
};

void drag (OpenWindow& window, Figures& figures, DragRange range)
{
    constexpr int steps = 20;
    for (int step = 1; step <= steps; ++step)
    {
        const auto w = range.fromWidth + (range.toWidth - range.fromWidth) * step / steps;
        const auto h = range.fromHeight + (range.toHeight - range.fromHeight) * step / steps;
        figures.ms.push_back (window.timeToDrawn ([&] { window.getEditor().setSize (w, h); }));
    }
}

// New window sizes with a popup open (or none): each more than a second after the last, then
// a continuous 20-step drag.
void resizeWithPopup (benchmark::State& state, const char* openButton)
{
    if (needsDisplay (state))
        return;
    for (auto _ : state)
    {
        OpenWindow window (800, 600);
        if (*openButton != 0)
            window.timeToDrawn ([&] { clickButton (window.getEditor(), openButton); });
        MessageLoop::runFor (0.5);

        Figures rested, dragged;
        for (auto [w, h] : { std::pair { 1000, 750 }, std::pair { 1234, 777 }, std::pair { 700, 500 }, std::pair { 1600, 1200 }, std::pair { 900, 600 } })
        {
            rested.ms.push_back (window.timeToDrawn ([&, width = w, height = h] { window.getEditor().setSize (width, height); }));
            MessageLoop::runFor (1.2);
        }
        drag (window, dragged, { 800, 600, 1237, 923 });
        rested.report (state, "new_size");
        dragged.report (state, "drag_step");
    }
}

// The cost of a drag with a popup open against one without, in one window: drags with and
// without the popup take turns, so both meet the same machine. Separate runs of resizeWithPopup
// differ by more than the popup costs (the no-popup median alone moves by about 15 % from run to
// run), which makes a ratio of their medians mostly noise. Each drag starts at the range's first
// size, given and settled before it.
void dragWithPopupAgainstNone (benchmark::State& state, const char* openButton, const char* closeButton, DragRange range)
{
    if (needsDisplay (state))
        return;
    constexpr int rounds = 8;
    for (auto _ : state)
    {
        OpenWindow window (800, 600);
        Figures none, popup;
        for (int round = 0; round < rounds; ++round)
        {
            for (const bool open : { round % 2 == 0, round % 2 != 0 })
            {
                window.getEditor().setSize (range.fromWidth, range.fromHeight);
                if (open)
                    window.timeToDrawn ([&] { clickButton (window.getEditor(), openButton); });
                MessageLoop::runFor (1.2);
                drag (window, open ? popup : none, range);
                if (open)
                    window.timeToDrawn ([&] { clickButton (window.getEditor(), closeButton); });
            }
        }
        none.report (state, "none_step");
        popup.report (state, "popup_step");
        std::sort (none.ms.begin(), none.ms.end());
        std::sort (popup.ms.begin(), popup.ms.end());
        state.counters["ratio"] = popup.ms[popup.ms.size() / 2] / none.ms[none.ms.size() / 2];
    }
}
} // namespace

BENCHMARK_CAPTURE (pageFlip, 800x600, 800, 600)->Iterations (1)->Unit (benchmark::kSecond);
BENCHMARK_CAPTURE (pageFlip, 1600x1200, 1600, 1200)->Iterations (1)->Unit (benchmark::kSecond);
BENCHMARK_CAPTURE (popupFirstOpen, fx, "gearButton0")->Iterations (1)->Unit (benchmark::kSecond);
BENCHMARK_CAPTURE (popupFirstOpen, aigen, "aiGenButton")->Iterations (1)->Unit (benchmark::kSecond);
BENCHMARK_CAPTURE (resizeWithPopup, none, "")->Iterations (1)->Unit (benchmark::kSecond);
BENCHMARK_CAPTURE (resizeWithPopup, fx, "gearButton0")->Iterations (1)->Unit (benchmark::kSecond);
BENCHMARK_CAPTURE (resizeWithPopup, aigen, "aiGenButton")->Iterations (1)->Unit (benchmark::kSecond);
// Up to the first size whose pictures are mapped (1200 x 900), and from there to the largest.
constexpr DragRange smallDrag { 800, 600, 1200, 900 }, largeDrag { 1200, 900, 1600, 1200 };
BENCHMARK_CAPTURE (dragWithPopupAgainstNone, fx_800x600_to_1200x900, "gearButton0", "fxPopupCloseButton", smallDrag)->Iterations (1)->Unit (benchmark::kSecond);
BENCHMARK_CAPTURE (dragWithPopupAgainstNone, fx_1200x900_to_1600x1200, "gearButton0", "fxPopupCloseButton", largeDrag)->Iterations (1)->Unit (benchmark::kSecond);
BENCHMARK_CAPTURE (dragWithPopupAgainstNone, aigen_800x600_to_1200x900, "aiGenButton", "aiGenCloseButton", smallDrag)->Iterations (1)->Unit (benchmark::kSecond);
BENCHMARK_CAPTURE (dragWithPopupAgainstNone, aigen_1200x900_to_1600x1200, "aiGenButton", "aiGenCloseButton", largeDrag)->Iterations (1)->Unit (benchmark::kSecond);
