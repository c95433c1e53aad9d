#include "DistortionModule.h"

void DistortionModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    reset();
}

void DistortionModule::reset() {}

void DistortionModule::process (const ModuleRun& run) noexcept
{
    frame.processRun<MixLaw::dryCrossfade> (run, false, [] (float xin, int, int, float) { return xin; });
}
