#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace Steinberg::Vst { class IComponent; }

// Loads the built VST3 bundle through JUCE's VST3 hosting, as a DAW does, and talks to its
// parameters by our parameter IDs in their real units.
namespace HostedPlugin
{
std::unique_ptr<juce::AudioPluginInstance> load (const juce::File& bundle, double sampleRate, int blockSize, juce::String& error);

// The host-side parameter whose display name belongs to the parameter ID, or nullptr.
juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance&, const juce::String& paramID);

// Sets a parameter from a value in its own unit (dB, ms, Hz, index ...). False when the ID is
// unknown or the value is not a finite number.
bool setParameter (juce::AudioPluginInstance&, const juce::String& paramID, float value);

// The audio component the host holds, for calls JUCE's hosting does not pass on as they are.
Steinberg::Vst::IComponent* componentOf (juce::AudioPluginInstance&);

// The state the component saves, as the host would store it; false when it saves none.
bool saveComponentState (Steinberg::Vst::IComponent&, juce::MemoryBlock& state);
} // namespace HostedPlugin
