#include <gtest/gtest.h>
#include "TestHelpers.h"
#include "processor/PresetManager.h"
#include "render/TestLoop.h"

namespace
{
double rmsOf (const juce::AudioBuffer<float>& audio)
{
    double sum = 0.0;
    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
        sum += juce::square ((double) audio.getRMSLevel (ch, 0, audio.getNumSamples()));
    return std::sqrt (sum / audio.getNumChannels());
}
} // namespace

// A user browsing the factory presets over a drum loop hears each at close to the loop's own
// level: a preset far below it sounds muted, whatever its name promises. Every preset renders
// two bars of the kit loop (peaks -1 dBFS, about -19 dBFS RMS) from the start of playback.
TEST (FactoryPresetLevels, NoneFarBelowTheInput)
{
    constexpr double rate = 44100.0;
    constexpr float mutedDb = -20.0f, quietDb = -12.0f;
    constexpr int quietAllowed = 15;

    TestHelpers::PreparedProcessor rig (rate);
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("trellion-levels-" + juce::Uuid().toString());
    PresetManager manager (rig.processor, folder);
    const auto loop = makeTestLoop (rate, rig.playHead.bpm, 2);
    const double inputRms = rmsOf (loop);

    std::vector<std::pair<float, juce::String>> levels; // dB relative to the input, name
    const auto& presets = manager.getFactoryPresets();
    for (int index = 0; index < (int) presets.size(); ++index)
    {
        manager.loadFactoryPreset (index);
        rig.processor.prepareToPlay (rate, rig.blockSize);
        rig.playHead.timeInSamples = 0;
        auto audio = loop;
        rig.process (audio);
        const auto db = (float) juce::Decibels::gainToDecibels (rmsOf (audio) / inputRms, -200.0);
        levels.emplace_back (db, presets[(size_t) index].name);
    }
    folder.deleteRecursively();

    std::sort (levels.begin(), levels.end());
    const auto below = [&levels] (float db)
    { return std::count_if (levels.begin(), levels.end(), [db] (const auto& level) { return level.first < db; }); };
    juce::String quietest;
    for (size_t i = 0; i < std::min<size_t> (10, levels.size()); ++i)
        quietest << juce::String (levels[i].first, 1) << " dB " << levels[i].second << "\n";

    EXPECT_EQ (below (mutedDb), 0) << "presets more than 20 dB below the input; the quietest:\n" << quietest;
    EXPECT_LE (below (quietDb), quietAllowed) << "presets more than 12 dB below the input; the quietest:\n" << quietest;
}
