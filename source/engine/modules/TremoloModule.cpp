#include "TremoloModule.h"
#include "FastSine.h"

namespace
{
constexpr int speedSlot = slotOf (ParamIndex::tremoloSpeed);
constexpr int depthSlot = slotOf (ParamIndex::tremoloDepth);
}

void TremoloModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    phase = 0.0f;
    sinePhase = -1.0f;
}

void TremoloModule::reset()
{
    phase = 0.0f;
    sinePhase = -1.0f;
}

float TremoloModule::getLfoGain (float depthPercent) noexcept
{
    const float d = juce::jlimit (0.0f, 1.0f, depthPercent * 0.01f);
    if (phase != sinePhase)
    {
        sinePhase = phase;
        sine = fastSine (juce::MathConstants<float>::twoPi * phase);
    }
    return 1.0f - 0.5f * d + 0.5f * d * sine;
}

void TremoloModule::process (const ModuleRun& run) noexcept
{
    const Knob speed = frame.knob (speedSlot), depth = frame.knob (depthSlot);
    frame.processRun<MixLaw::wetSideOutput> (run, speed.sweeps || depth.sweeps,
        [&] (float xin, int channel, int, float p) noexcept
        {
            const float d = depth.at (p);
            if (channel == 0)
            {
                phase += speed.at (p) / frame.sampleRate;
                if (phase >= 1.0f)
                    phase -= 1.0f;
            }
            return getLfoGain (d) * xin;
        });
}
