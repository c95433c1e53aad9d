// Cost of the processor per second of stereo 48 kHz audio in 512-sample blocks. Each benchmark
// reports "realtime": how many times faster than real time one core processes, by the wall
// clock, and "realtimeCpu" by the thread's own CPU time, which a busy machine disturbs less.
// The input is made before the timed loop; each block only copies its part into the host buffer.
#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include "processor/PLTrellionAudioProcessor.h"
#include "processor/PresetManager.h"
#include "AudioSecond.h"
#include "PresetTimings.h"
#include "SweepSettings.h"

namespace
{
constexpr double sampleRate = AudioSecond::sampleRate;
constexpr int blockSize = AudioSecond::blockSize;
constexpr int blocksPerSecond = AudioSecond::blocksPerSecond;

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
    // On the index, not the enumeration: every other module falls to the default.
    switch (module)
    {
        case (int) EffectModuleId::gate:      return { { "gateThreshold", -40.0f }, { "gateThresholdRange", -10.0f } };
        case (int) EffectModuleId::sidechain: return { { "sidechainVol", 0.0f }, { "sidechainVolRange", -30.0f } };
        case (int) EffectModuleId::fade:      return { { "fadeVol", 0.0f }, { "fadeVolRange", -40.0f } };
        case (int) EffectModuleId::lopass:    return { { "lopassFreq", 2000.0f }, { "lopassFreqRange", 1000.0f } };
        case (int) EffectModuleId::hipass:    return { { "hipassFreq", 200.0f }, { "hipassFreqRange", 800.0f } };
        default:                              return {};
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

    void prepare() { processor.prepareToPlay (sampleRate, blockSize); }

    // One second of audio; returns the seconds it took, and adds the thread's CPU seconds.
    double processOneSecond (double& cpuSeconds) { return audio.process (processor, head, cpuSeconds); }

    juce::ScopedJuceInitialiser_GUI init;
    PLTrellionAudioProcessor processor;
    SimulatedPlayHead head;
    AudioSecond audio;
};

// mixSweeps: Mix at 50 % sweeping, the own knobs still; still: nothing sweeps; swept: the main
// knob of the first five modules sweeps as well (sweepOf); firstKnobSweeps: Mix and the first own
// knob sweep (knobSweepOf); firstKnobHeld: Mix sweeps, the first own knob holds still where that
// sweep starts.
enum class Knobs { mixSweeps, still, swept, firstKnobSweeps, firstKnobHeld };

void run (benchmark::State& state, bool playing, const std::vector<int>& modules, Knobs knobs = Knobs::mixSweeps, int ownKnob = 0)
{
    Rig rig (playing);
    const bool swept = knobs == Knobs::swept;
    for (int m : modules)
    {
        switchOn (rig.processor, m, knobs == Knobs::still);
        if (swept)
            for (const auto& [id, value] : sweepOf (m))
                set (rig.processor, id, value);
        if (knobs == Knobs::firstKnobSweeps)
            for (const auto& [id, value] : knobSweepOf (m, ownKnob))
                set (rig.processor, id, value);
        if (knobs == Knobs::firstKnobHeld)
        {
            auto settings = knobSweepOf (m, ownKnob);
            settings.back().second = settings[1].second;
            for (const auto& [id, value] : settings)
                set (rig.processor, id, value);
        }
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
void playingOneModuleFirstKnobSweeps (benchmark::State& s) { run (s, true, { (int) s.range (0) }, Knobs::firstKnobSweeps); }
void playingOneModuleFirstKnobHeld (benchmark::State& s) { run (s, true, { (int) s.range (0) }, Knobs::firstKnobHeld); }
void playingAllModulesFirstKnobSweeps (benchmark::State& s) { run (s, true, everyModule(), Knobs::firstKnobSweeps); }
// The compressor with its Ratio, its second own knob, sweeping in place of its Threshold.
void playingCompressorRatioSweeps (benchmark::State& s) { run (s, true, { (int) EffectModuleId::compressor }, Knobs::firstKnobSweeps, 1); }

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

// Every factory preset through the processor (see PresetTimings): loaded, prepared, a warm-up
// second, then one timed second per pass.
void factoryPresets (benchmark::State& state)
{
    Rig rig (true);
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("trellion-bench-presets");
    PresetManager presets (rig.processor, folder);
    const auto names = presets.getFactoryPresetNames();
    rig.prepare();

    PresetTimings timings;
    for (auto _ : state)
        timings.measure ({ names.begin(), names.end() }, [&rig, &presets] (int preset)
        {
            presets.loadFactoryPreset (preset);
            rig.prepare();
            rig.audio.realTimeFactor (rig.processor, rig.head); // warm-up
            return rig.audio.realTimeFactor (rig.processor, rig.head);
        });
    folder.deleteRecursively();
    timings.report (state);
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
BENCHMARK (playingOneModuleFirstKnobSweeps)->DenseRange (0, numEffectModules - 1)->Unit (benchmark::kMillisecond)
    ->ArgName ("module");
BENCHMARK (playingOneModuleFirstKnobHeld)->DenseRange (0, numEffectModules - 1)->Unit (benchmark::kMillisecond)
    ->ArgName ("module");
BENCHMARK (playingAllModulesFirstKnobSweeps)->Unit (benchmark::kMillisecond);
BENCHMARK (playingCompressorRatioSweeps)->Unit (benchmark::kMillisecond);
BENCHMARK (handOverAtDefaults)->Unit (benchmark::kMicrosecond);
BENCHMARK (handOverTwoModulesOn)->Unit (benchmark::kMicrosecond);
BENCHMARK (factoryPresets)->Unit (benchmark::kSecond)->Iterations (1);

BENCHMARK_MAIN();
