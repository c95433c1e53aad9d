#include "VinylModule.h"

void VinylModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    reset();
}

void VinylModule::reset() {}

float VinylModule::processSample (float x, int, int stutterPos, int stutterLen, int refreshPos, int refreshLen, int)
{
    return frame.process (x, { stutterPos, stutterLen, refreshPos, refreshLen }, MixLaw::gainedCrossfade, [] (float xin, float) { return xin; });
}
