#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Builders of the host parameter layout. The processor's createParameterLayout uses them over
// the parameter table, in host order. Every parameter is a FiniteParameter of its JUCE type.
namespace ParameterLayout
{
using ParameterList = std::vector<std::unique_ptr<juce::RangedAudioParameter>>;

juce::NormalisableRange<float> makeLogRange (float start, float end);

std::unique_ptr<juce::RangedAudioParameter> makeCurrentPresetIndexParameter();
void addPageNumParameter (ParameterList&);
void addBoolParameter (ParameterList&, const juce::String& id, const juce::String& name);
void addChoiceParameter (ParameterList&, const juce::String& id, const juce::String& name, const juce::StringArray& choices);
void addFloatParameter (ParameterList&, const juce::String& id, const juce::String& name,
                        const juce::NormalisableRange<float>& range, float defaultValue);
void addFloatParameterWithRange (ParameterList&, const juce::String& id, const juce::String& name,
                                 const juce::String& twinId, const juce::String& twinName,
                                 const juce::NormalisableRange<float>& range, float defaultValue);

juce::AudioProcessorValueTreeState::ParameterLayout create();
} // namespace ParameterLayout
