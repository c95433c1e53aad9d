#include "SaturationModule.h"

void SaturationModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    reset();
}

void SaturationModule::reset() {}

void SaturationModule::process (const ModuleRun& run) noexcept
{
    frame.processRun<MixLaw::dryCrossfade> (run, false, [] (float xin, int, int, float) { return xin; });
}
