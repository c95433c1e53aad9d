/*
 * Turns a factory preset from the embedded list, a preset file, or both into parameter ID → text
 * pairs, keeping only IDs in parameterTable and values that ParameterDocument accepts as finite
 * numbers. The factory preset is read first, so when both are given, the file's values overwrite
 * the same IDs and currentPresetIndex ends at -1. Values stay as text for the caller to convert
 * and apply.
 */
#include "PresetSource.h"
#include "processor/ParameterDocument.h"
#include "parameters/ParameterTable.h"
#include "processor/PresetManager.h"

namespace PresetSource
{
namespace
{
// Both sources must carry this root type, or ParameterDocument gives back nothing.
const juce::Identifier rootType ("PARAMETERS");

bool isOurParameter (const juce::String& id)
{
    for (const auto& spec : parameterTable)
        if (id == spec.id)
            return true;
    return false;
}

// Every parameter the document sets to a usable number; IDs from other versions and values
// that are not finite numbers are left out, as a preset load inside the plug-in would.
void collectValues (const juce::XmlElement& document, juce::StringPairArray& values)
{
    // StringPairArray::set replaces an existing key, so when an ID appears twice the later child's
    // value wins.
    for (auto* child : document.getChildIterator())
    {
        const auto id = child->getStringAttribute ("id");
        const auto value = child->getStringAttribute ("value").trim();
        if (isOurParameter (id) && ParameterDocument::isFiniteNumber (value))
            values.set (id, value);
    }
}
} // namespace

bool collect (const RenderOptions& options, juce::StringPairArray& values, juce::String& error)
{
    if (options.factoryIndex >= 0)
    {
        const auto presets = PresetManager::getEmbeddedFactoryPresets();
        // The option parser allows up to 249, but the embedded list decides what is really there.
        if (options.factoryIndex >= (int) presets.size())
        {
            error = "there is no factory preset " + juce::String (options.factoryIndex);
            return false;
        }
        const auto& preset = presets[(size_t) options.factoryIndex];
        auto document = ParameterDocument::parse (preset.data, (size_t) preset.dataSize, rootType);
        if (document == nullptr)
        {
            error = "factory preset " + preset.name + " does not parse";
            return false;
        }
        collectValues (*document, values);
        // This is stored beside the values, so the caller applies it as it applies any other ID.
        values.set ("currentPresetIndex", juce::String (options.factoryIndex));
    }

    // A default-constructed File means --preset was not given.
    if (options.preset != juce::File())
    {
        auto document = ParameterDocument::readFile (options.preset, rootType);
        if (document == nullptr)
        {
            error = "cannot read " + options.preset.getFullPathName() + " as a preset";
            return false;
        }
        collectValues (*document, values);
        values.set ("currentPresetIndex", "-1");
    }
    return true;
}
} // namespace PresetSource
