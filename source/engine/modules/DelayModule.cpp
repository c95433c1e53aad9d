#include "DelayModule.h"

void DelayModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    reset();
}

void DelayModule::reset() {}

float DelayModule::processSample (float x, int, int stutterPos, int stutterLen, int refreshPos, int refreshLen)
{
    return frame.process (x, { stutterPos, stutterLen, refreshPos, refreshLen }, MixLaw::addedWet, [] (float xin, float) { return xin; });
}
