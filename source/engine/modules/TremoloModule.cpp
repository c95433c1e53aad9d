#include "TremoloModule.h"

void TremoloModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    reset();
}

void TremoloModule::reset() {}

float TremoloModule::processSample (float x, int, int stutterPos, int stutterLen, int refreshPos, int refreshLen)
{
    return frame.process (x, { stutterPos, stutterLen, refreshPos, refreshLen }, MixLaw::wetSideOutput, [] (float xin, float) { return xin; });
}
