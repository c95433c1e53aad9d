#include "DistortionModule.h"

void DistortionModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    reset();
}

void DistortionModule::reset() {}

float DistortionModule::processSample (float x, int, int stutterPos, int stutterLen, int refreshPos, int refreshLen)
{
    return frame.process (x, { stutterPos, stutterLen, refreshPos, refreshLen }, MixLaw::dryCrossfade, [] (float xin, float) { return xin; });
}
