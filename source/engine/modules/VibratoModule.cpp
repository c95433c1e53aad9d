#include "VibratoModule.h"

void VibratoModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    reset();
}

void VibratoModule::reset() {}

float VibratoModule::processSample (float x, int, int stutterPos, int stutterLen, int refreshPos, int refreshLen)
{
    return frame.process (x, { stutterPos, stutterLen, refreshPos, refreshLen }, MixLaw::wetSideOutput, [] (float xin, float) { return xin; });
}
