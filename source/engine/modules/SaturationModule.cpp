#include "SaturationModule.h"

void SaturationModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    reset();
}

void SaturationModule::reset() {}

float SaturationModule::processSample (float x, int, int stutterPos, int stutterLen, int refreshPos, int refreshLen)
{
    return frame.process (x, { stutterPos, stutterLen, refreshPos, refreshLen }, MixLaw::dryCrossfade, [] (float xin, float) { return xin; });
}
