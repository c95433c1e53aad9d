/*
 * Times a processor over a fixed second of stereo noise. The constructor fills the whole input
 * once. process copies it block by block into a host-sized buffer and moves the play head on after
 * each block. realTimeFactor divides the audio's length by the thread CPU time spent.
 */
#include "AudioSecond.h"
#include <ctime>

AudioSecond::AudioSecond() : input (2, blocksPerSecond * blockSize), buffer (2, blockSize)
{
    // The fixed seed gives every run the same noise.
    juce::Random r (5);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < input.getNumSamples(); ++i)
            input.setSample (ch, i, r.nextFloat() - 0.5f);
}

double AudioSecond::process (juce::AudioProcessor& processor, SimulatedPlayHead& head, double& cpuSeconds)
{
    const double cpuStart = threadCpuSeconds();
    const auto start = juce::Time::getHighResolutionTicks();
    for (int b = 0; b < blocksPerSecond; ++b)
    {
        for (int ch = 0; ch < 2; ++ch)
            buffer.copyFrom (ch, 0, input, ch, b * blockSize, blockSize);
        processor.processBlock (buffer, midi);
        head.timeInSamples += blockSize;
    }
    const double wall = juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start);
    cpuSeconds += threadCpuSeconds() - cpuStart;
    return wall;
}

double AudioSecond::realTimeFactor (juce::AudioProcessor& processor, SimulatedPlayHead& head)
{
    double cpuSeconds = 0.0;
    process (processor, head, cpuSeconds);
    // seconds is 94 blocks of 512 at 48 kHz, about 1.0027 s, so 0.5 CPU seconds gives a factor
    // near 2.0; zero CPU time returns 0 rather than dividing.
    return cpuSeconds > 0.0 ? seconds / cpuSeconds : 0.0;
}

double AudioSecond::threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1.0e-9;
}
