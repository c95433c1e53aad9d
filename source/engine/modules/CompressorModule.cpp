#include "CompressorModule.h"

void CompressorModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    reset();
}

void CompressorModule::reset() {}

void CompressorModule::process (const ModuleRun& run) noexcept
{
    frame.processRun<MixLaw::gainedCrossfade> (run, false, [] (float xin, int, int, float) { return xin; });
}
