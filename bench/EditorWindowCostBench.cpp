// What an open window costs the message thread, where the window's timers run and where JUCE
// paints on Linux: the window is put on the desktop, the message loop runs for a few seconds
// and the message thread's CPU time is divided by the wall time. Transport stopped (silence,
// nothing on screen changes) and playing (a moving sine, so the meters and progress bars move),
// with the audio processed at the real-time pace on its own thread, as a host does.
//
// Needs a display with a window manager: run it through bench/window-cost.sh, which starts
// Xvfb and openbox. The "msg_thread_cpu_pct" counter is the figure: percent of one core.
#include <benchmark/benchmark.h>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <juce_gui_basics/juce_gui_basics.h>
#include "processor/PLTrellionAudioProcessor.h"
#include "render/SimulatedPlayHead.h"
#include "MessageLoop.h"

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr double warmUpSeconds = 1.5;
constexpr double measuredSeconds = 5.0;

double threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1.0e-9;
}

// Processes blocks at the real-time pace until stopped: silence with the transport stopped, or a
// 220 Hz sine whose level swings slowly, with the transport playing.
class RealTimeAudio
{
public:
    RealTimeAudio (PLTrellionAudioProcessor& p, bool isPlaying) : processor (p), playing (isPlaying)
    {
        head.sampleRate = sampleRate;
        head.playing = playing;
        processor.setPlayHead (&head);
        thread = std::thread ([this] { run(); });
    }

    ~RealTimeAudio()
    {
        stop.store (true);
        thread.join();
        processor.setPlayHead (nullptr);
    }

private:
    void run()
    {
        juce::AudioBuffer<float> block (2, blockSize);
        juce::MidiBuffer midi;
        const auto blockTime = std::chrono::duration<double> (blockSize / sampleRate);
        auto next = std::chrono::steady_clock::now();
        double phase = 0.0;
        juce::int64 done = 0;

        while (! stop.load())
        {
            for (int i = 0; i < blockSize; ++i)
            {
                const auto t = (double) (done + i) / sampleRate;
                const auto level = playing ? 0.05 + 0.45 * (0.5 + 0.5 * std::sin (juce::MathConstants<double>::twoPi * 0.7 * t)) : 0.0;
                const auto sample = (float) (level * std::sin (phase));
                phase += juce::MathConstants<double>::twoPi * 220.0 / sampleRate;
                block.setSample (0, i, sample);
                block.setSample (1, i, sample);
            }
            head.timeInSamples = done;
            processor.processBlock (block, midi);
            done += blockSize;

            next += std::chrono::duration_cast<std::chrono::steady_clock::duration> (blockTime);
            std::this_thread::sleep_until (next);
        }
    }

    PLTrellionAudioProcessor& processor;
    const bool playing;
    SimulatedPlayHead head;
    std::atomic<bool> stop { false };
    std::thread thread;
};

void windowCost (benchmark::State& state, int width, int height, bool playing)
{
    if (std::getenv ("DISPLAY") == nullptr)
    {
        state.SkipWithError ("needs a display: run bench/window-cost.sh");
        return;
    }

    juce::ScopedJuceInitialiser_GUI init;
    PLTrellionAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    editor->setSize (width, height);
    editor->setTopLeftPosition (20, 20);
    editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    editor->setVisible (true);

    double cpuPercent = 0.0;
    {
        RealTimeAudio audio (processor, playing);
        MessageLoop::runFor (warmUpSeconds); // the window maps and the skin is scaled once

        for (auto _ : state)
        {
            const auto wall0 = MessageLoop::wallSeconds();
            const auto cpu0 = threadCpuSeconds();
            MessageLoop::runFor (measuredSeconds);
            const auto cpu = threadCpuSeconds() - cpu0;
            const auto wall = MessageLoop::wallSeconds() - wall0;
            state.SetIterationTime (wall);
            cpuPercent = 100.0 * cpu / wall;
        }
    }
    state.counters["msg_thread_cpu_pct"] = cpuPercent;

    editor->removeFromDesktop();
    processor.editorBeingDeleted (editor.get());
    editor.reset();
}
} // namespace

BENCHMARK_CAPTURE (windowCost, 800x600_stopped, 800, 600, false)->Iterations (1)->UseManualTime()->Unit (benchmark::kSecond);
BENCHMARK_CAPTURE (windowCost, 800x600_playing, 800, 600, true)->Iterations (1)->UseManualTime()->Unit (benchmark::kSecond);
BENCHMARK_CAPTURE (windowCost, 1600x1200_stopped, 1600, 1200, false)->Iterations (1)->UseManualTime()->Unit (benchmark::kSecond);
BENCHMARK_CAPTURE (windowCost, 1600x1200_playing, 1600, 1200, true)->Iterations (1)->UseManualTime()->Unit (benchmark::kSecond);
