#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// A drum-like stereo loop (kick, snare, hats) for demos and tests when no input file is given.
juce::AudioBuffer<float> makeTestLoop (double sampleRate, double bpm, int bars);
