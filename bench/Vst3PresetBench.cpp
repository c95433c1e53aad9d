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

void factoryPresetsVst3 (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI init;
    juce::String error;
    auto plugin = loadStereo (state);
    if (plugin == nullptr)
        return;

    SimulatedPlayHead head;
    head.sampleRate = AudioSecond::sampleRate;
    plugin->setPlayHead (&head);
    AudioSecond audio;

    std::vector<juce::String> names;
    for (const auto& preset : PresetManager::getEmbeddedFactoryPresets())
        names.push_back (preset.name);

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
                applied = HostedPlugin::setParameter (*plugin, key, values[key].getFloatValue()) && applied;

            // The host hands the changes over with the next block. JUCE's host prepares a plug-in
            // again only after a release; the preparation then switches on the preset's modules
            // alone, not those of the presets before it, as in a session opened with the preset.
            audio.realTimeFactor (*plugin, head);
            plugin->releaseResources();
            plugin->prepareToPlay (AudioSecond::sampleRate, AudioSecond::blockSize);
            audio.realTimeFactor (*plugin, head); // warm-up
            return audio.realTimeFactor (*plugin, head);
        });
    plugin->releaseResources();

    if (! applied)
        state.SkipWithError ("a factory preset did not apply through the VST3");
    timings.report (state);
}

void allModulesFirstKnobSweepVst3 (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI init;
    auto plugin = loadStereo (state);
    if (plugin == nullptr)
        return;

    SimulatedPlayHead head;
    head.sampleRate = AudioSecond::sampleRate;
    plugin->setPlayHead (&head);
    AudioSecond audio;

    bool applied = true;
    for (int m = 0; m < numEffectModules; ++m)
        for (const auto& [id, value] : knobSweepOf (m))
            applied = HostedPlugin::setParameter (*plugin, id, value) && applied;
    audio.realTimeFactor (*plugin, head);
    plugin->releaseResources();
    plugin->prepareToPlay (AudioSecond::sampleRate, AudioSecond::blockSize);
    audio.realTimeFactor (*plugin, head); // warm-up

    double seconds = 0.0, cpuSeconds = 0.0;
    for (auto _ : state)
        seconds += audio.process (*plugin, head, cpuSeconds);
    plugin->releaseResources();
    if (! applied)
        state.SkipWithError ("a setting did not apply through the VST3");

    const double audioSeconds = (double) state.iterations() * AudioSecond::seconds;
    state.counters["realtime"] = seconds > 0.0 ? audioSeconds / seconds : 0.0;
    state.counters["realtimeCpu"] = cpuSeconds > 0.0 ? audioSeconds / cpuSeconds : 0.0;
}
} // namespace

BENCHMARK (factoryPresetsVst3)->Unit (benchmark::kSecond)->Iterations (1);
BENCHMARK (allModulesFirstKnobSweepVst3)->Unit (benchmark::kMillisecond);
