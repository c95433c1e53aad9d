#include "LopassModule.h"

void LopassModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    filter.prepare (spec.sampleRate);
    reset();
}

void LopassModule::reset()
{
    filter.reset (frame);
}

float LopassModule::processSample (float x, int channel, int stutterPos, int stutterLen, int refreshPos, int refreshLen)
{
    return filter.processSample (frame, x, channel, { stutterPos, stutterLen, refreshPos, refreshLen });
}
