#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "render/SimulatedPlayHead.h"

// One second of stereo 48 kHz noise, made once, fed to a processor in 512-sample blocks the way
// a host calls it, with the play head moving on block by block. Each block only copies its part
// of the noise into the host buffer, so the timing is the processor's.
class AudioSecond
{
public:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;
    static constexpr int blocksPerSecond = (int) (sampleRate / blockSize) + 1;
    static constexpr double seconds = blocksPerSecond * blockSize / sampleRate;

    AudioSecond();

    // Returns the wall-clock seconds it took, and adds the thread's CPU seconds.
    double process (juce::AudioProcessor&, SimulatedPlayHead&, double& cpuSeconds);

    // The real-time factor of one second by the thread's CPU time, which a busy machine
    // disturbs less than the wall clock.
    double realTimeFactor (juce::AudioProcessor&, SimulatedPlayHead&);

    static double threadCpuSeconds();

private:
    juce::AudioBuffer<float> input, buffer;
    juce::MidiBuffer midi;
};
