#include "TapesimModule.h"

void TapesimModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    reset();
}

void TapesimModule::reset() {}

void TapesimModule::process (const ModuleRun& run) noexcept
{
    frame.processRun<MixLaw::wetSideOutput> (run, false, [] (float xin, int, int, float) { return xin; });
}
