#include "TremoloModule.h"

void TremoloModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    reset();
}

void TremoloModule::reset() {}

void TremoloModule::process (const ModuleRun& run) noexcept
{
    frame.processRun<MixLaw::wetSideOutput> (run, false, [] (float xin, int, int, float) { return xin; });
}
