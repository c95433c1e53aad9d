#include "LofiModule.h"

void LofiModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    reset();
}

void LofiModule::reset() {}

void LofiModule::process (const ModuleRun& run) noexcept
{
    frame.processRun<MixLaw::gainedDryCrossfade> (run, false, [] (float xin, int, int, float) { return xin; });
}
