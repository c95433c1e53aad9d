#include "DeesserModule.h"

void DeesserModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    reset();
}

void DeesserModule::reset() {}

void DeesserModule::process (const ModuleRun& run) noexcept
{
    frame.processRun<MixLaw::gainedCrossfade> (run, false, [] (float xin, int, int, float) { return xin; });
}
