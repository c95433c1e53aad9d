/*
 * Hands the high-pass module's prepare, reset and process on to its ResonantPassFilter.
 */
#include "HipassModule.h"

void HipassModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    filter.prepare (spec.sampleRate);
    // The frame's sample rate is set before the filter resets from the frame.
    reset();
}

void HipassModule::reset()
{
    filter.reset (frame);
}

void HipassModule::process (const ModuleRun& run) noexcept
{
    filter.process (frame, run);
}
