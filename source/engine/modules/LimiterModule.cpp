#include "LimiterModule.h"

void LimiterModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    reset();
}

void LimiterModule::reset() {}

void LimiterModule::process (juce::AudioBuffer<float>& buffer, int stutterPos, int stutterLen, int refreshPos, int refreshLen)
{
    const SlicePosition pos { stutterPos, stutterLen, refreshPos, refreshLen };
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        auto* data = buffer.getWritePointer (ch);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            data[i] = frame.process (data[i], pos, MixLaw::gainedCrossfade, [] (float xin, float) { return xin; });
    }
}
