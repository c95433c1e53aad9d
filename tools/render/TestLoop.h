#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// A stereo drum-kit loop for demos and tests when no input file is given: kick with a low body,
// snare with wire noise, closed and open hats and a crash, so that every band from the sub to
// the top octave has something in it. Peaks at -1 dBFS, about -20 dBFS RMS, like recorded drums.
juce::AudioBuffer<float> makeTestLoop (double sampleRate, double bpm, int bars);
