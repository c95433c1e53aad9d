#include "ReverbModule.h"

void ReverbModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    reset();
}

void ReverbModule::reset() {}

void ReverbModule::process (const ModuleRun& run) noexcept
{
    frame.processRun<MixLaw::gainedCrossfade> (run, false, [] (float xin, int, int, float) { return xin; });
}
