#include "VibratoModule.h"

void VibratoModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    reset();
}

void VibratoModule::reset() {}

void VibratoModule::process (const ModuleRun& run) noexcept
{
    frame.processRun<MixLaw::wetSideOutput> (run, false, [] (float xin, int, int, float) { return xin; });
}
