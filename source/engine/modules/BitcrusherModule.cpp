#include "BitcrusherModule.h"

void BitcrusherModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    reset();
}

void BitcrusherModule::reset() {}

void BitcrusherModule::process (const ModuleRun& run) noexcept
{
    frame.processRun<MixLaw::gainedCrossfade> (run, false, [] (float xin, int, int, float) { return xin; });
}
