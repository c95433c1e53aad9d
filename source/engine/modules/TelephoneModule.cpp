#include "TelephoneModule.h"
#include "DesignLimits.h"

namespace
{
constexpr int peakSlot = slotOf (ParamIndex::telephonePeak);
}

void TelephoneModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    for (auto& band : bands)
        for (auto* stage : { &band.highPass, &band.bell, &band.lowPass })
            stage->prepare();
    reset();
}

void TelephoneModule::reset()
{
    for (auto& band : bands)
        for (auto* stage : { &band.highPass, &band.bell, &band.lowPass })
            stage->reset();
    designedPeak = -1.0f;
    updateFilters (frame.load (peakSlot));
}

void TelephoneModule::updateFilters (float peak) noexcept
{
    using Design = juce::dsp::IIR::ArrayCoefficients<float>;
    const double rate = frame.sampleRate;
    const float t = juce::jlimit (0.0f, 100.0f, peak) * 0.01f;

    const auto highPass = Design::makeHighPass (rate, belowDesignCeiling (570.0f + 1140.0f * t, rate), 1.1f + 2.2f * t);
    const auto bell = Design::makePeakFilter (rate, belowDesignCeiling (1200.0f, rate), 1.8f + 3.6f * t,
                                              decibelsToGain (-0.75f - 1.5f * t));
    const auto lowPass = Design::makeLowPass (rate, belowDesignCeiling (4400.0f - 2200.0f * t, rate), 1.1f + 2.2f * t);

    for (auto& band : bands)
    {
        band.highPass.setSecondOrder (highPass);
        band.bell.setSecondOrder (bell);
        band.lowPass.setSecondOrder (lowPass);
    }
    designedPeak = peak;
}

void TelephoneModule::process (const ModuleRun& run) noexcept
{
    const Knob peak = frame.knob (peakSlot);
    frame.processRun<MixLaw::wetSideOutput> (run.limitChannels (2), peak.sweeps,
        [&] (float xin, int channel, int, float p) noexcept
        {
            // The same design for the same Peak: redesign only when the swept value moves.
            const float v = peak.at (p);
            if (v != designedPeak)
                updateFilters (v);
            return bands[(size_t) channel].process (xin);
        });
}
