#include "ReverbModule.h"

void ReverbModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    reset();
}

void ReverbModule::reset() {}

float ReverbModule::processSample (float x, int, int stutterPos, int stutterLen, int refreshPos, int refreshLen)
{
    return frame.process (x, { stutterPos, stutterLen, refreshPos, refreshLen }, MixLaw::gainedCrossfade, [] (float xin, float) { return xin; });
}
