#include "ChorusModule.h"

void ChorusModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    reset();
}

void ChorusModule::reset() {}

float ChorusModule::processSample (float x, int, int stutterPos, int stutterLen, int refreshPos, int refreshLen)
{
    return frame.process (x, { stutterPos, stutterLen, refreshPos, refreshLen }, MixLaw::gainedCrossfade, [] (float xin, float) { return xin; });
}
