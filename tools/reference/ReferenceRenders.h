#pragma once

#include <vector>
#include <juce_audio_basics/juce_audio_basics.h>

// Fixed renders of the processor that pin its output down: a table of settings, transport
// events and block sizes, each rendered from a generated input and reduced to a hash. The
// committed hashes (tests/data/reference-renders.txt) are checked by the test suite; the
// trellion-reference tool writes them and compares whole renders between two builds.
namespace ReferenceRenders
{
struct Event
{
    enum Kind { tempo, play, stop, parameter };
    int block = 0;
    Kind kind = tempo;
    juce::String id;
    float value = 0.0f;
};

struct Case
{
    juce::String name;
    double sampleRate = 48000.0;
    int blockSize = 512;
    int channels = 2;
    double bpm = 120.0;
    bool playing = true;
    double seconds = 2.0;
    std::vector<std::pair<juce::String, float>> settings; // parameter ID -> value in its own unit
    std::vector<Event> events;
};

// The engine alone, the gate, sidechain, fade and both filters alone and together, the global
// controls and the transport: what the checked-in hashes cover.
std::vector<Case> checkedCases();

// Every factory preset and a table of random settings over all modules, for comparing two
// builds whole.
std::vector<Case> fullCases();

juce::AudioBuffer<float> render (const Case& c);
juce::uint64 hash (const juce::AudioBuffer<float>& audio);
} // namespace ReferenceRenders
