// Cost of the processor per second of stereo 48 kHz audio in 512-sample blocks. Each benchmark
// reports "realtime": how many times faster than real time one core processes, by the wall
// clock, and "realtimeCpu" by the thread's own CPU time, which a busy machine disturbs less.
// The input is made before the timed loop; each block only copies its part into the host buffer.
#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include "processor/PLTrellionAudioProcessor.h"
#include "processor/PresetManager.h"
#include "render/SimulatedPlayHead.h"
#include <ctime>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int blocksPerSecond = (int) (sampleRate / blockSize) + 1;

using Settings = std::vector<std::pair<const char*, float>>;

void set (PLTrellionAudioProcessor& p, const juce::String& id, float value)
{
    auto* param = p.parameters.getParameter (id);
    param->setValueNotifyingHost (param->convertTo0to1 (value));
}

juce::String prefixOf (int module)
{
    return juce::String (parameterTable[(size_t) followIndexOfModule (module)].id).upToLastOccurrenceOf ("Follow", false, false);
}

// A moderate setting that switches a module on: its Mix at 50 %. Its Range twin stays at 0, so
// the mix sweeps over each slice, unless the setting is to stand still.
void switchOn (PLTrellionAudioProcessor& p, int module, bool still = false)
{
    set (p, prefixOf (module) + "Mix", 50.0f);
    if (still)
        set (p, prefixOf (module) + "MixRange", 50.0f);
}

// Each module with sound, its main knob sweeping over the slice.
Settings sweepOf (int module)
{
    switch ((EffectModuleId) module)
    {
        case EffectModuleId::gate:      return { { "gateThreshold", -40.0f }, { "gateThresholdRange", -10.0f } };
        case EffectModuleId::sidechain: return { { "sidechainVol", 0.0f }, { "sidechainVolRange", -30.0f } };
        case EffectModuleId::fade:      return { { "fadeVol", 0.0f }, { "fadeVolRange", -40.0f } };
        case EffectModuleId::lopass:    return { { "lopassFreq", 2000.0f }, { "lopassFreqRange", 1000.0f } };
        case EffectModuleId::hipass:    return { { "hipassFreq", 200.0f }, { "hipassFreqRange", 800.0f } };
        default:                        return {};
    }
}

struct Rig
{
    explicit Rig (bool playing)
    {
        head.playing = playing;
        head.sampleRate = sampleRate;
        processor.setPlayHead (&head);
    }

    void prepare()
    {
        processor.prepareToPlay (sampleRate, blockSize);
        input.setSize (2, blocksPerSecond * blockSize);
        juce::Random r (5);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < input.getNumSamples(); ++i)
                input.setSample (ch, i, r.nextFloat() - 0.5f);
        buffer.setSize (2, blockSize);
    }

    // One second of audio; returns the seconds it took, and adds the thread's CPU seconds.
    double processOneSecond (double& cpuSeconds)
    {
        const double cpuStart = threadCpuSeconds();
        const auto start = juce::Time::getHighResolutionTicks();
        for (int b = 0; b < blocksPerSecond; ++b)
        {
            for (int ch = 0; ch < 2; ++ch)
                buffer.copyFrom (ch, 0, input, ch, b * blockSize, blockSize);
            processor.processBlock (buffer, midi);
            head.timeInSamples += blockSize;
        }
        const double wall = juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start);
        cpuSeconds += threadCpuSeconds() - cpuStart;
        return wall;
    }

    static double threadCpuSeconds()
    {
        timespec t {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
        return (double) t.tv_sec + (double) t.tv_nsec * 1.0e-9;
    }

    juce::ScopedJuceInitialiser_GUI init;
    PLTrellionAudioProcessor processor;
    SimulatedPlayHead head;
    juce::AudioBuffer<float> input, buffer;
    juce::MidiBuffer midi;
};

enum class Knobs { mixSweeps, still, swept };

void run (benchmark::State& state, bool playing, const std::vector<int>& modules, Knobs knobs = Knobs::mixSweeps)
{
    Rig rig (playing);
    const bool swept = knobs == Knobs::swept;
    for (int m : modules)
    {
        switchOn (rig.processor, m, knobs == Knobs::still);
        if (swept)
            for (const auto& [id, value] : sweepOf (m))
                set (rig.processor, id, value);
    }
    rig.prepare();

    double seconds = 0.0, cpuSeconds = 0.0;
    for (auto _ : state)
        seconds += rig.processOneSecond (cpuSeconds);
    const double audioSeconds = (double) state.iterations() * blocksPerSecond * blockSize / sampleRate;
    state.counters["realtime"] = seconds > 0.0 ? audioSeconds / seconds : 0.0;
    state.counters["realtimeCpu"] = cpuSeconds > 0.0 ? audioSeconds / cpuSeconds : 0.0;
}

std::vector<int> everyModule()
{
    std::vector<int> all;
    for (int m = 0; m < numEffectModules; ++m)
        all.push_back (m);
    return all;
}

void stopped (benchmark::State& s) { run (s, false, {}); }
void playingNoModules (benchmark::State& s) { run (s, true, {}); }
void playingAllModules (benchmark::State& s) { run (s, true, everyModule()); }
void playingOneModule (benchmark::State& s) { run (s, true, { (int) s.range (0) }); }
void playingOneModuleStill (benchmark::State& s) { run (s, true, { (int) s.range (0) }, Knobs::still); }
void playingOneModuleSwept (benchmark::State& s) { run (s, true, { (int) s.range (0) }, Knobs::swept); }

// One parameter hand-over, as a host automation step triggers it.
void handOver (benchmark::State& state, const std::vector<int>& modules)
{
    Rig rig (true);
    for (int m : modules)
        switchOn (rig.processor, m);
    rig.prepare();
    for (auto _ : state)
        rig.processor.updateEngineParameters();
}

void handOverAtDefaults (benchmark::State& s) { handOver (s, {}); }
void handOverTwoModulesOn (benchmark::State& s) { handOver (s, { (int) EffectModuleId::gate, (int) EffectModuleId::lopass }); }

// Every factory preset through the processor, three seconds of audio each after a warm-up second:
// the median and the slowest real-time factor (by thread CPU time), and the slowest preset's name.
// TRELLION_BENCH_LIST=1 prints every preset's figure.
void factoryPresets (benchmark::State& state)
{
    Rig rig (true);
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("trellion-bench-presets");
    PresetManager presets (rig.processor, folder);
    const int count = (int) PresetManager::getEmbeddedFactoryPresets().size();
    const auto names = presets.getFactoryPresetNames();
    rig.prepare();

    std::vector<std::pair<double, int>> factors;
    for (auto _ : state)
    {
        factors.clear();
        for (int i = 0; i < count; ++i)
        {
            presets.loadFactoryPreset (i);
            rig.processor.prepareToPlay (sampleRate, blockSize);
            double warmUp = 0.0, cpuSeconds = 0.0;
            rig.processOneSecond (warmUp);
            for (int second = 0; second < 3; ++second)
                rig.processOneSecond (cpuSeconds);
            factors.emplace_back (3.0 * blocksPerSecond * blockSize / sampleRate / cpuSeconds, i);
            if (std::getenv ("TRELLION_BENCH_LIST") != nullptr)
                std::printf ("%8.1fx  %s\n", factors.back().first, names[i].toRawUTF8());
        }
    }
    folder.deleteRecursively();

    std::sort (factors.begin(), factors.end());
    state.counters["median"] = factors[factors.size() / 2].first;
    state.counters["slowest"] = factors.front().first;
    state.SetLabel (("slowest: " + names[factors.front().second]).toStdString());
}
} // namespace

BENCHMARK (stopped)->Unit (benchmark::kMillisecond);
BENCHMARK (playingNoModules)->Unit (benchmark::kMillisecond);
BENCHMARK (playingAllModules)->Unit (benchmark::kMillisecond);
BENCHMARK (playingOneModule)->DenseRange (0, numEffectModules - 1)->Unit (benchmark::kMillisecond)
    ->ArgName ("module");
BENCHMARK (playingOneModuleStill)->DenseRange (0, 4)->Unit (benchmark::kMillisecond)->ArgName ("module");
// Delay, reverb, compressor and limiter.
BENCHMARK (playingOneModuleStill)->Arg (19)->Arg (20)->Arg (22)->Arg (23)->Unit (benchmark::kMillisecond)->ArgName ("module");
BENCHMARK (playingOneModuleSwept)->DenseRange (0, 4)->Unit (benchmark::kMillisecond)->ArgName ("module");
BENCHMARK (handOverAtDefaults)->Unit (benchmark::kMicrosecond);
BENCHMARK (handOverTwoModulesOn)->Unit (benchmark::kMicrosecond);
BENCHMARK (factoryPresets)->Unit (benchmark::kSecond)->Iterations (1);

BENCHMARK_MAIN();
