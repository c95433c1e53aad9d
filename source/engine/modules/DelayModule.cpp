#include "DelayModule.h"

void DelayModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    reset();
}

void DelayModule::reset() {}

void DelayModule::process (const ModuleRun& run) noexcept
{
    frame.processRun<MixLaw::addedWet> (run, false, [] (float xin, int, int, float) { return xin; });
}
