#pragma once

#include <vector>
#include <juce_audio_processors/juce_audio_processors.h>
#include "FactoryPreset.h"
#include "ParameterDocument.h"

class PLTrellionAudioProcessor;

// Loads factory presets and user preset files (.trlp) into the parameter tree, saves the tree
// to preset files, and keeps the shown preset name, the factory index in use and the folder
// the preset dialogs open in. Message thread only.
class PresetManager
{
public:
    // The folder defaults to "PLTrellion Presets" in the user's documents and is created if
    // it is missing.
    explicit PresetManager (PLTrellionAudioProcessor& processor, const juce::File& folder = getDefaultPresetFolder());

    static juce::File getDefaultPresetFolder();

    // The embedded factory presets in list order; their texts stay in read-only data.
    static std::vector<FactoryPreset> getEmbeddedFactoryPresets();

    void loadFactoryPreset (int index);
    // What kept the file from loading, or none when it loaded.
    ParameterDocument::Problem loadPresetFromFile (const juce::File& file);
    // The file a save of the chosen file writes: the chosen one, with ".trlp" when it lacks it.
    static juce::File presetFileFor (const juce::File& chosen);
    // Writes presetFileFor (file), replacing a file that is there: asking first is the caller's
    // part. False when nothing was written.
    bool savePresetToFile (const juce::File& file);
    void selectDefaultPreset();
    void selectPreviousPreset();
    void selectNextPreset();
    void applyPresetXml (std::unique_ptr<juce::XmlElement> xml);
    void setPresetFolderFromFile (const juce::File& file);
    void setCurrentPresetIndex (int index);

    int getCurrentPresetIndex() const noexcept { return currentPresetIndex; }
    juce::String getCurrentPresetName() const { return currentPresetName; }
    void setCurrentPresetName (const juce::String& name);
    juce::File getPresetFolder() const { return presetFolder; }
    juce::StringArray getFactoryPresetNames() const;
    const std::vector<FactoryPreset>& getFactoryPresets() const noexcept { return factoryPresets; }
    juce::ValueTree getCurrentState() const;

private:
    void initialiseFactoryPresets();
    void setCurrentPresetIndexParameter (int index);

    PLTrellionAudioProcessor& processor;
    juce::String currentPresetName { "Default" };
    int currentPresetIndex = -1;
    juce::File presetFolder;
    std::vector<FactoryPreset> factoryPresets;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManager)
};
