#include "SpreadModule.h"

void SpreadModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    reset();
}

void SpreadModule::reset() {}

void SpreadModule::process (const ModuleRun& run) noexcept
{
    frame.processRun<MixLaw::gainedCrossfade> (run, false, [] (float xin, int, int, float) { return xin; });
}
