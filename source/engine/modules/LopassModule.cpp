/*
 * Hands the low-pass module's prepare, reset and process on to its ResonantPassFilter.
 */
#include "LopassModule.h"

void LopassModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    filter.prepare (spec.sampleRate);
    // The frame's sample rate is set before the filter resets from the frame.
    reset();
}

void LopassModule::reset()
{
    filter.reset (frame);
}

void LopassModule::process (const ModuleRun& run) noexcept
{
    filter.process (frame, run);
}
