// What an instance and an open window cost in memory, as resident-memory (RSS) deltas of this
// process, and as malloc's bytes in use ("heap_"), which pages the allocator keeps after a free
// do not blur. The window's RSS also holds the display's shared pixel buffers. Run each alone, in a process of its own (bench/memory.sh does), so that no earlier
// benchmark's freed memory is reused and hides what they take.
//
// instanceMemory: 20 processors constructed and prepared at 48 kHz stereo, 512-sample blocks.
// windowMemory: the window opened at 800 x 600, each popup opened and closed, the window resized
// to 1600 x 1200, each popup opened and closed again; each step measured once settled (4 s).
// Needs a display with a window manager.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>
#include <tuple>
#include <juce_gui_basics/juce_gui_basics.h>
#include "processor/PLTrellionAudioProcessor.h"
#include "ButtonClick.h"
#include "MessageLoop.h"
#include "ProcessMemory.h"

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int instances = 20;
constexpr double settleSeconds = 4.0; // the window maps, paints and readies its pictures

using ProcessMemory::megabyte;

std::unique_ptr<PLTrellionAudioProcessor> makePrepared()
{
    auto p = std::make_unique<PLTrellionAudioProcessor>();
    p->setRateAndBufferSizeDetails (sampleRate, blockSize);
    p->prepareToPlay (sampleRate, blockSize);
    return p;
}

void instanceMemory (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI init;
    std::vector<std::unique_ptr<PLTrellionAudioProcessor>> made;
    for (auto _ : state)
    {
        const auto rss0 = ProcessMemory::residentBytes();
        const auto heap0 = ProcessMemory::heapBytes();
        made.push_back (makePrepared()); // the first also builds what every instance shares
        const auto rss1 = ProcessMemory::residentBytes();
        for (int i = 1; i < instances; ++i)
            made.push_back (makePrepared());
        const auto rss = ProcessMemory::residentBytes() - rss0;
        const auto heap = ProcessMemory::heapBytes() - heap0;

        state.counters["rss_20_instances_MB"] = rss / megabyte;
        state.counters["rss_per_instance_MB"] = rss / instances / megabyte;
        state.counters["rss_first_instance_MB"] = (rss1 - rss0) / megabyte;
        state.counters["heap_per_instance_MB"] = heap / instances / megabyte;
        made.clear();
    }
}

// Each popup opened over the window, left open until settled, measured and closed again with
// its close button.
void measurePopupsOpen (benchmark::State& state, juce::Component& editor, const std::string& size, double rss0)
{
    for (auto [open, close, name] : { std::tuple { "gearButton0", "fxPopupCloseButton", "fx" }, std::tuple { "aiGenButton", "aiGenCloseButton", "aigen" } })
    {
        clickButton (editor, open);
        MessageLoop::runFor (settleSeconds);
        state.counters["window_" + size + "_" + name + "_open_MB"] = (ProcessMemory::residentBytes() - rss0) / megabyte;
        clickButton (editor, close);
    }
}

void windowMemory (benchmark::State& state)
{
    if (std::getenv ("DISPLAY") == nullptr)
    {
        state.SkipWithError ("needs a display: run bench/memory.sh");
        return;
    }

    juce::ScopedJuceInitialiser_GUI init;
    auto processor = makePrepared();
    for (auto _ : state)
    {
        MessageLoop::runFor (0.5);
        const auto rss0 = ProcessMemory::residentBytes();
        const auto heap0 = ProcessMemory::heapBytes();

        std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditor());
        editor->setSize (800, 600);
        editor->setTopLeftPosition (20, 20);
        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        editor->setVisible (true);
        MessageLoop::runFor (settleSeconds);
        state.counters["window_800x600_MB"] = (ProcessMemory::residentBytes() - rss0) / megabyte;
        state.counters["heap_800x600_MB"] = (ProcessMemory::heapBytes() - heap0) / megabyte;
        measurePopupsOpen (state, *editor, "800x600", rss0);

        editor->setSize (1600, 1200);
        MessageLoop::runFor (settleSeconds);
        state.counters["window_after_1600x1200_MB"] = (ProcessMemory::residentBytes() - rss0) / megabyte;
        state.counters["heap_after_1600x1200_MB"] = (ProcessMemory::heapBytes() - heap0) / megabyte;
        measurePopupsOpen (state, *editor, "1600x1200", rss0);

        MessageLoop::runFor (settleSeconds);
        state.counters["window_after_popups_MB"] = (ProcessMemory::residentBytes() - rss0) / megabyte;

        editor->removeFromDesktop();
        processor->editorBeingDeleted (editor.get());
    }
}
} // namespace

BENCHMARK (instanceMemory)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (windowMemory)->Iterations (1)->Unit (benchmark::kSecond);
