#include "PresetSource.h"

namespace PresetSource
{
bool collect (const RenderOptions& options, juce::StringPairArray& values, juce::String& error)
{
    if (options.factoryIndex >= 0 || options.preset != juce::File())
    {
        error = "presets are not available in this build";
        return false;
    }
    juce::ignoreUnused (values);
    return true;
}
} // namespace PresetSource
