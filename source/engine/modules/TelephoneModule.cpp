#include "TelephoneModule.h"

void TelephoneModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    reset();
}

void TelephoneModule::reset() {}

void TelephoneModule::process (const ModuleRun& run) noexcept
{
    frame.processRun<MixLaw::wetSideOutput> (run, false, [] (float xin, int, int, float) { return xin; });
}
