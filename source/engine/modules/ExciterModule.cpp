#include "ExciterModule.h"

void ExciterModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    reset();
}

void ExciterModule::reset() {}

void ExciterModule::process (const ModuleRun& run) noexcept
{
    frame.processRun<MixLaw::addedWet> (run, false, [] (float xin, int, int, float) { return xin; });
}
