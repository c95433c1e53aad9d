/*
 * Reports a fixed 4/4 metre, the tempo and the play flag, with seconds and beats derived from
 * timeInSamples, which the caller moves forward before each block.
 */
#include "SimulatedPlayHead.h"

juce::Optional<juce::AudioPlayHead::PositionInfo> SimulatedPlayHead::getPosition() const
{
    PositionInfo info;
    info.setBpm (bpm);
    info.setIsPlaying (playing);
    info.setTimeInSamples (timeInSamples);
    info.setTimeInSeconds ((double) timeInSamples / sampleRate);
    info.setPpqPosition ((double) timeInSamples / sampleRate * bpm / 60.0);
    info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
    return info;
}
