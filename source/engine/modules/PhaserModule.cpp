#include "PhaserModule.h"

void PhaserModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    reset();
}

void PhaserModule::reset() {}

void PhaserModule::process (const ModuleRun& run) noexcept
{
    frame.processRun<MixLaw::addedWet> (run, false, [] (float xin, int, int, float) { return xin; });
}
