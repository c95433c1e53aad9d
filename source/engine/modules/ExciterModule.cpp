#include "ExciterModule.h"
#include "FastTanh.h"
#include "DesignLimits.h"

namespace
{
constexpr int freqSlot = slotOf (ParamIndex::exciterFreq);
// 2 x 10^0.8: the high band is driven hard, and the added wet never exceeds 0.5.
const float drive = 2.0f * std::pow (10.0f, 0.8f);
}

void ExciterModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    numChannels = (int) spec.numChannels;
    highPass.resize ((size_t) numChannels);
    designedFreq.assign ((size_t) numChannels, -1.0f);
    for (auto& stage : highPass)
        stage.prepare();
    reset();
}

void ExciterModule::reset()
{
    if (! (frame.sampleRate > 0.0f) || numChannels < 1)
        return;

    for (int c = 0; c < numChannels; ++c)
    {
        highPass[(size_t) c].reset();
        designedFreq[(size_t) c] = -1.0f;
        updateFilter (c, frame.load (freqSlot));
    }
}

void ExciterModule::updateFilter (int channel, float freq) noexcept
{
    if (channel < 0 || channel >= numChannels)
        return;

    const double rate = frame.sampleRate;
    const float f = belowDesignCeiling (juce::jlimit (1000.0f, 20000.0f, freq), rate);
    highPass[(size_t) channel].setSecondOrder (juce::dsp::IIR::ArrayCoefficients<float>::makeHighPass (rate, f, 0.7f));
    designedFreq[(size_t) channel] = freq;
}

void ExciterModule::process (const ModuleRun& run) noexcept
{
    const Knob freq = frame.knob (freqSlot);
    frame.processRun<MixLaw::addedWet> (run.limitChannels (numChannels), freq.sweeps,
        [&] (float xin, int channel, int, float p) noexcept
        {
            const float f = freq.at (p);
            if (f != designedFreq[(size_t) channel])
                updateFilter (channel, f);
            const float h = highPass[(size_t) channel].processSample (xin);
            return 0.5f * fastTanh (drive * h);
        });
}
