#pragma once

#include <juce_core/juce_core.h>

// Command line of trellion-render.
struct RenderOptions
{
    juce::File bundle;
    juce::File input;            // empty: the generated test loop
    juce::File output { juce::File::getCurrentWorkingDirectory().getChildFile ("trellion-render.wav") };
    juce::File preset;           // a .trlp preset document
    int factoryIndex = -1;       // a factory preset by index
    juce::File loadState;        // a saved plug-in state to restore first
    juce::File saveState;        // where to keep the state the render ran with
    juce::StringPairArray settings; // parameter ID -> value in its real unit
    double bpm = 120.0;
    double sampleRate = 44100.0;
    int blockSize = 512;
    int bars = 4;
    bool playing = true;
    juce::int64 startSample = 0;

    // Parses argv; on error fills error and returns false. "--help" sets wantsHelp.
    bool parse (const juce::StringArray& args, juce::String& error);
    bool wantsHelp = false;
    static juce::String usage();
};
