#include "FlangerModule.h"

void FlangerModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    reset();
}

void FlangerModule::reset() {}

void FlangerModule::process (const ModuleRun& run) noexcept
{
    frame.processRun<MixLaw::addedWet> (run, false, [] (float xin, int, int, float) { return xin; });
}
