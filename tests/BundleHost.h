#pragma once

#include "render/HostedPlugin.h"
#include "render/SimulatedPlayHead.h"
#include "Vst3Interfaces.h"

// The built bundle loaded through JUCE's VST3 hosting, as a DAW loads it, and the host's side of
// the calls the tests make to it.
std::unique_ptr<juce::AudioPluginInstance> loadBundle (int blockSize);

// The host's state (JUCE's hosting keeps the component's state as base64 in an XML element) with
// the component's state swapped for another, and the component's state alone.
juce::MemoryBlock withComponentState (const juce::MemoryBlock& hostState, const juce::MemoryBlock& componentState);
juce::MemoryBlock componentStateOf (const juce::MemoryBlock& hostState);

void prepareStereo (juce::AudioPluginInstance& plugin, SimulatedPlayHead& head, int blockSize);
// Processes the audio in blocks of the given length, the transport following.
void processInBlocks (juce::AudioPluginInstance& plugin, SimulatedPlayHead& head, juce::AudioBuffer<float>& audio, int blockSize);

// One stereo block straight to the component's process call, as a host makes it: at 120 bpm,
// the transport at the block's start, unless the host's own transport is given.
Steinberg::tresult processStraight (Steinberg::Vst::IAudioProcessor& processor, juce::AudioBuffer<float>& input, juce::AudioBuffer<float>& output,
                                    int start, int length, Steinberg::Vst::IParameterChanges* changes, bool playing,
                                    const Steinberg::Vst::ProcessContext* transport = nullptr);

bool allFinite (const juce::AudioBuffer<float>& audio);
