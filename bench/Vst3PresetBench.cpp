// The built VST3 bundle, hosted as a DAW hosts it (JUCE's VST3 hosting, as trellion-render does),
// stereo 48 kHz in 512-sample blocks, transport playing at 120 BPM.
// Every factory preset: the preset's values set as host parameter changes and played, then release
// and prepare, a warm-up second and one timed second per pass (see PresetTimings).
// Every module sweeping its Mix and first own knob (see SweepSettings): set as host parameter
// changes, then release and prepare as for a preset, a warm-up second, and one second timed per
// iteration.
#include <benchmark/benchmark.h>
#include "engine/modules/EffectModuleId.h"
#include "processor/PresetManager.h"
#include "render/HostedPlugin.h"
#include "render/PresetSource.h"
#include "AudioSecond.h"
#include "PresetTimings.h"
#include "SweepSettings.h"

namespace
{
// The bundle in stereo, or nullptr with the state told why.
std::unique_ptr<juce::AudioPluginInstance> loadStereo (benchmark::State& state)
{
    juce::String error;
    auto plugin = HostedPlugin::load (juce::File (TRELLION_VST3_BUNDLE), AudioSecond::sampleRate, AudioSecond::blockSize, error);
    if (plugin == nullptr || ! plugin->setBusesLayout ({ { juce::AudioChannelSet::stereo() }, { juce::AudioChannelSet::stereo() } }))
    {
        state.SkipWithError (("cannot host the bundle: " + error).toRawUTF8());
        return nullptr;
    }
    return plugin;
}

// The bundle in stereo on a playing transport, with the audio it plays.
struct HostedBundle
{
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    SimulatedPlayHead head;
    AudioSecond audio;

    explicit HostedBundle (benchmark::State& state)
        : plugin (loadStereo (state))
    {
        head.sampleRate = AudioSecond::sampleRate;
        if (plugin != nullptr)
            plugin->setPlayHead (&head);
    }

    // The host hands the changes set since the last block over with the next block. JUCE's host
    // prepares a plug-in again only after a release; the preparation then switches on the
    // modules the settings use alone, as in a session opened with them. Then a warm-up second.
    void playSetChangesAndPrepareAgain()
    {
        audio.realTimeFactor (*plugin, head);
        plugin->releaseResources();
        plugin->prepareToPlay (AudioSecond::sampleRate, AudioSecond::blockSize);
        audio.realTimeFactor (*plugin, head);
    }
};

void factoryPresetsVst3 (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI init;
    HostedBundle bundle (state);
    if (bundle.plugin == nullptr)
        return;

    std::vector<juce::String> names;
    for (const auto& preset : PresetManager::getEmbeddedFactoryPresets())
        names.push_back (preset.name);

    juce::String error;
    bool applied = true;
    PresetTimings timings;
    for (auto _ : state)
        timings.measure (names, [&] (int preset)
        {
            RenderOptions options;
            options.factoryIndex = preset;
            juce::StringPairArray values;
            applied = PresetSource::collect (options, values, error) && applied;
            for (const auto& key : values.getAllKeys())
                applied = HostedPlugin::setParameter (*bundle.plugin, key, values[key].getFloatValue()) && applied;
            bundle.playSetChangesAndPrepareAgain();
            return bundle.audio.realTimeFactor (*bundle.plugin, bundle.head);
        });
    bundle.plugin->releaseResources();

    if (! applied)
        state.SkipWithError ("a factory preset did not apply through the VST3");
    timings.report (state);
}

void allModulesFirstKnobSweepVst3 (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI init;
    HostedBundle bundle (state);
    if (bundle.plugin == nullptr)
        return;

    bool applied = true;
    for (int m = 0; m < numEffectModules; ++m)
        for (const auto& [id, value] : knobSweepOf (m))
            applied = HostedPlugin::setParameter (*bundle.plugin, id, value) && applied;
    bundle.playSetChangesAndPrepareAgain();

    double seconds = 0.0, cpuSeconds = 0.0;
    for (auto _ : state)
        seconds += bundle.audio.process (*bundle.plugin, bundle.head, cpuSeconds);
    bundle.plugin->releaseResources();
    if (! applied)
        state.SkipWithError ("a setting did not apply through the VST3");

    const double audioSeconds = (double) state.iterations() * AudioSecond::seconds;
    state.counters["realtime"] = seconds > 0.0 ? audioSeconds / seconds : 0.0;
    state.counters["realtimeCpu"] = cpuSeconds > 0.0 ? audioSeconds / cpuSeconds : 0.0;
}
} // namespace

BENCHMARK (factoryPresetsVst3)->Unit (benchmark::kSecond)->Iterations (1);
BENCHMARK (allModulesFirstKnobSweepVst3)->Unit (benchmark::kMillisecond);
