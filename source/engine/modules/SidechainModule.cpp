#include "SidechainModule.h"

void SidechainModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    reset();
}

void SidechainModule::reset() {}

float SidechainModule::processSample (float x, int, int stutterPos, int stutterLen, int refreshPos, int refreshLen, bool, int, int)
{
    return frame.process (x, { stutterPos, stutterLen, refreshPos, refreshLen }, MixLaw::gainedDryCrossfade, [] (float xin, float) { return xin; });
}

void SidechainModule::setFollowMode (int mode) noexcept
{
    const int clamped = juce::jlimit (0, 2, mode);
    if (clamped != frame.getFollowMode())
    {
        frame.setFollowMode (clamped);
        frame.requestReset();
    }
}
