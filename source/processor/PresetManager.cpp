/*
 * Holds the factory presets embedded in the binary, sorted by their leading number, and loads them
 * or user .trlp files into the processor's parameter tree through ParameterDocument; it also saves
 * the tree to files. currentPresetIndex is -1 unless a factory preset is active. Loads mirror it
 * into the host-visible "currentPresetIndex" parameter. Previous and next step through the factory
 * list, with Default as the position before the first and after the last. Loading or saving a file
 * moves presetFolder to that file's directory.
 */
#include "PresetManager.h"
#include "PLTrellionAudioProcessor.h"
#include "TrellionBinaryData.h"
#include <algorithm>

namespace
{
const char* const presetExtension = "trlp";
const char* const defaultPresetName = "Default";
} // namespace

PresetManager::PresetManager (PLTrellionAudioProcessor& p, const juce::File& folder)
    : processor (p)
{
    initialiseFactoryPresets();
    presetFolder = folder;
    if (! presetFolder.exists())
        presetFolder.createDirectory();
}

juce::File PresetManager::getDefaultPresetFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("PLTrellion Presets");
}

void PresetManager::initialiseFactoryPresets()
{
    const auto embedded = getEmbeddedFactoryPresets();
    factoryPresets.insert (factoryPresets.end(), embedded.begin(), embedded.end());
}

std::vector<FactoryPreset> PresetManager::getEmbeddedFactoryPresets()
{
    std::vector<FactoryPreset> factoryPresets;
    // Each embedded "N-Title.trlp" is entry N - 1; its file name is its listed name.
    for (int i = 0; i < TrellionBinaryData::namedResourceListSize; ++i)
    {
        const juce::String fileName { juce::CharPointer_UTF8 (TrellionBinaryData::originalFilenames[i]) };
        // Only resources whose names end in ".trlp" count, in any letter case.
        if (! fileName.endsWithIgnoreCase (juce::String (".") + presetExtension))
            continue;
        int size = 0;
        const char* data = TrellionBinaryData::getNamedResource (TrellionBinaryData::namedResourceList[i], size);
        if (data != nullptr)
            factoryPresets.push_back ({ fileName.upToLastOccurrenceOf (".", false, false), data, size });
    }
    // Sorting compares the leading integers, so "10-X" comes after "2-Y", unlike a text sort. A
    // name with no leading number counts as 0, and presets with equal numbers keep no guaranteed
    // order.
    std::sort (factoryPresets.begin(), factoryPresets.end(),
               [] (const FactoryPreset& a, const FactoryPreset& b) { return a.name.getIntValue() < b.name.getIntValue(); });
    return factoryPresets;
}

//==============================================================================
void PresetManager::loadFactoryPreset (int index)
{
    // An out-of-range index leaves the state, name and index unchanged.
    if (index < 0 || index >= (int) factoryPresets.size())
        return;

    const auto& entry = factoryPresets[(size_t) index];
    // Parsing checks the text against the state tree's type; when it fails, nothing is applied.
    auto xml = ParameterDocument::parse (entry.data, (size_t) entry.dataSize, processor.parameters.state.getType());
    if (xml == nullptr)
        return;

    applyPresetXml (std::move (xml));
    currentPresetName = entry.name;
    currentPresetIndex = index;
    // Tells the host which factory preset is active.
    setCurrentPresetIndexParameter (index);
}

ParameterDocument::Problem PresetManager::loadPresetFromFile (const juce::File& file)
{
    // The extension is checked before anything is read; a wrong one is reported as notAPreset.
    if (! file.hasFileExtension (presetExtension))
        return ParameterDocument::Problem::notAPreset;

    auto problem = ParameterDocument::Problem::none;
    auto xml = ParameterDocument::readFile (file, processor.parameters.state.getType(), problem);
    if (xml == nullptr)
        return problem;

    applyPresetXml (std::move (xml));
    setCurrentPresetName (file.getFileNameWithoutExtension());
    // A file preset is not a factory entry, so both the index and the host parameter become -1.
    currentPresetIndex = -1;
    setPresetFolderFromFile (file);
    setCurrentPresetIndexParameter (-1);
    return ParameterDocument::Problem::none;
}

juce::File PresetManager::presetFileFor (const juce::File& chosen)
{
    return chosen.hasFileExtension (presetExtension) ? chosen : chosen.withFileExtension (presetExtension);
}

bool PresetManager::savePresetToFile (const juce::File& file)
{
    // A default-constructed File means no file was chosen.
    if (file == juce::File())
        return false;

    auto xml = ParameterDocument::create (processor.parameters);
    if (xml == nullptr)
        return false;

    const auto target = presetFileFor (file);
    if (! ParameterDocument::writeFile (*xml, target))
        return false;

    // Name, index and folder change only after the write succeeded.
    setCurrentPresetName (target.getFileNameWithoutExtension());
    currentPresetIndex = -1;
    setPresetFolderFromFile (target);
    return true;
}

void PresetManager::selectDefaultPreset()
{
    processor.parameters.replaceState (processor.parameters.copyState());
    currentPresetName = defaultPresetName;
    currentPresetIndex = -1;
}

void PresetManager::selectPreviousPreset()
{
    // From Default (-1) or the first preset (0), stepping back lands on Default; it does not wrap
    // to the last preset.
    if (currentPresetIndex < 1)
        selectDefaultPreset();
    else
        loadFactoryPreset (currentPresetIndex - 1);
}

void PresetManager::selectNextPreset()
{
    const int count = (int) factoryPresets.size();
    // From Default, stepping forward goes to preset 0. From the last preset it goes to Default:
    // with 5 presets, index 4 goes to Default.
    if (currentPresetIndex == -1)
    {
        if (count > 0)
            loadFactoryPreset (0);
    }
    else if (currentPresetIndex < count - 1)
        loadFactoryPreset (currentPresetIndex + 1);
    else
        selectDefaultPreset();
}

void PresetManager::applyPresetXml (std::unique_ptr<juce::XmlElement> xml)
{
    if (xml != nullptr)
        ParameterDocument::apply (processor.parameters, *xml);
}

void PresetManager::setPresetFolderFromFile (const juce::File& file)
{
    presetFolder = file.getParentDirectory();
}

void PresetManager::setCurrentPresetIndex (int index)
{
    // A valid index takes that preset's name.
    if (index >= 0 && index < (int) factoryPresets.size())
    {
        currentPresetIndex = index;
        currentPresetName = factoryPresets[(size_t) index].name;
        return;
    }
    // -1 keeps the current name, such as a loaded file's name; any other out-of-range index also
    // resets the name to Default.
    currentPresetIndex = -1;
    if (index != -1)
        currentPresetName = defaultPresetName;
}

void PresetManager::setCurrentPresetName (const juce::String& name)
{
    // The preset box always shows something.
    if (name.isNotEmpty())
        currentPresetName = name;
}

juce::StringArray PresetManager::getFactoryPresetNames() const
{
    juce::StringArray names;
    for (const auto& entry : factoryPresets)
        names.add (entry.name);
    return names;
}

juce::ValueTree PresetManager::getCurrentState() const
{
    return processor.parameters.copyState();
}

void PresetManager::setCurrentPresetIndexParameter (int index)
{
    // convertTo0to1 maps -1..1000 to 0..1: -1 becomes 0 and 0 becomes 1/1001. If no parameter has
    // this id, nothing happens.
    if (auto* parameter = processor.parameters.getParameter ("currentPresetIndex"))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) index));
}
