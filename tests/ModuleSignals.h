#pragma once

#include <vector>
#include <juce_dsp/juce_dsp.h>
#include "engine/modules/ModuleFrame.h"

// Signals and knob settings for driving one effect module directly.
namespace ModuleSignals
{
// Stores a knob and its Range twin through the engine's clamp; the twin defaults to the value.
void setKnob (ModuleFrame& frame, int paramIndex, float value);
void setKnob (ModuleFrame& frame, int paramIndex, float value, float rangeValue);
// Stores a whole-number parameter (Shape, Curve, Slope) through the engine's clamp.
void setWhole (ModuleFrame& frame, int paramIndex, float value);

juce::dsp::ProcessSpec spec (double sampleRate, int channels = 2);

std::vector<float> sine (double frequency, double sampleRate, int numSamples, float amplitude);

// Channels of white noise within +-amplitude / 2, drawn channel after channel from random.
std::vector<std::vector<float>> noiseChannels (juce::Random& random, int channels, int numSamples, float amplitude);

// Amplitude of the component at frequency in signal[start, end), by correlation with a
// complex exponential; exact for a steady sine over many periods.
double amplitudeAt (const std::vector<float>& signal, double frequency, double sampleRate, int start, int end);

inline double toDecibels (double gain) { return 20.0 * std::log10 (std::max (gain, 1.0e-12)); }
} // namespace ModuleSignals
