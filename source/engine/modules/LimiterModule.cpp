#include "LimiterModule.h"

void LimiterModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    reset();
}

void LimiterModule::reset() {}

void LimiterModule::processBlock (juce::AudioBuffer<float>& buffer, const SlicePosition& after) noexcept
{
    frame.processBlockAt<MixLaw::gainedCrossfade> (buffer, after, [] (float xin, int, int, float) { return xin; });
}
