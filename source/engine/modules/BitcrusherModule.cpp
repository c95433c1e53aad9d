#include "BitcrusherModule.h"

void BitcrusherModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    reset();
}

void BitcrusherModule::reset() {}

float BitcrusherModule::processSample (float x, int, int stutterPos, int stutterLen, int refreshPos, int refreshLen)
{
    return frame.process (x, { stutterPos, stutterLen, refreshPos, refreshLen }, MixLaw::gainedCrossfade, [] (float xin, float) { return xin; });
}
