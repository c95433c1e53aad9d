// Cost of the processor per second of stereo 48 kHz audio in 512-sample blocks. Each benchmark
// reports "realtime": how many times faster than real time one core processes.
#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include "processor/PLTrellionAudioProcessor.h"
#include "render/SimulatedPlayHead.h"

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int blocksPerSecond = (int) (sampleRate / blockSize) + 1;

// A moderate setting that switches a module on: its Mix at 50 %.
void switchOn (PLTrellionAudioProcessor& p, int module)
{
    const auto& follow = parameterTable[(size_t) followIndexOfModule (module)];
    juce::String mixId = juce::String (follow.id).upToLastOccurrenceOf ("Follow", false, false) + "Mix";
    auto* mix = p.parameters.getParameter (mixId);
    mix->setValueNotifyingHost (mix->convertTo0to1 (50.0f));
}

void run (benchmark::State& state, bool playing, int onlyModule, bool allModules)
{
    juce::ScopedJuceInitialiser_GUI init;
    PLTrellionAudioProcessor processor;
    SimulatedPlayHead head;
    head.playing = playing;
    head.sampleRate = sampleRate;
    processor.setPlayHead (&head);
    for (int m = 0; m < numEffectModules; ++m)
        if (allModules || m == onlyModule)
            switchOn (processor, m);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::Random r (5);
    juce::MidiBuffer midi;
    double seconds = 0.0;
    for (auto _ : state)
    {
        const auto start = juce::Time::getHighResolutionTicks();
        for (int b = 0; b < blocksPerSecond; ++b)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (ch, i, r.nextFloat() - 0.5f);
            processor.processBlock (buffer, midi);
            head.timeInSamples += blockSize;
        }
        seconds += juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start);
    }
    const double audioSeconds = (double) state.iterations() * blocksPerSecond * blockSize / sampleRate;
    state.counters["realtime"] = seconds > 0.0 ? audioSeconds / seconds : 0.0;
}

void stopped (benchmark::State& s) { run (s, false, -1, false); }
void playingNoModules (benchmark::State& s) { run (s, true, -1, false); }
void playingAllModules (benchmark::State& s) { run (s, true, -1, true); }
void playingOneModule (benchmark::State& s) { run (s, true, (int) s.range (0), false); }
} // namespace

BENCHMARK (stopped)->Unit (benchmark::kMillisecond);
BENCHMARK (playingNoModules)->Unit (benchmark::kMillisecond);
BENCHMARK (playingAllModules)->Unit (benchmark::kMillisecond);
BENCHMARK (playingOneModule)->DenseRange (0, numEffectModules - 1)->Unit (benchmark::kMillisecond)
    ->ArgName ("module");

BENCHMARK_MAIN();
