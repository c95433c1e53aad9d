// Every factory preset through the built VST3 bundle, hosted as a DAW hosts it (JUCE's VST3
// hosting, as trellion-render does): the preset's values set as host parameter changes and
// played, then release and prepare, a warm-up second and one timed second per pass (see PresetTimings),
// stereo 48 kHz in 512-sample blocks, transport playing at 120 BPM.
#include <benchmark/benchmark.h>
#include "processor/PresetManager.h"
#include "render/HostedPlugin.h"
#include "render/PresetSource.h"
#include "AudioSecond.h"
#include "PresetTimings.h"

namespace
{
void factoryPresetsVst3 (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI init;
    juce::String error;
    auto plugin = HostedPlugin::load (juce::File (TRELLION_VST3_BUNDLE), AudioSecond::sampleRate, AudioSecond::blockSize, error);
    if (plugin == nullptr || ! plugin->setBusesLayout ({ { juce::AudioChannelSet::stereo() }, { juce::AudioChannelSet::stereo() } }))
    {
        state.SkipWithError (("cannot host the bundle: " + error).toRawUTF8());
        return;
    }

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
} // namespace

BENCHMARK (factoryPresetsVst3)->Unit (benchmark::kSecond)->Iterations (1);
