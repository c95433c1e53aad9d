#include "DeesserModule.h"
#include "DesignLimits.h"

namespace
{
constexpr int freqSlot = slotOf (ParamIndex::deesserFreq);
constexpr int thresholdSlot = slotOf (ParamIndex::deesserThreshold);
}

void DeesserModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    numChannels = juce::jmin ((int) spec.numChannels, 2);

    // Each band filter serves one channel of ours, so it holds one channel of state.
    const juce::dsp::ProcessSpec mono { spec.sampleRate, spec.maximumBlockSize, 1 };
    for (int c = 0; c < numChannels; ++c)
    {
        auto& ch = channels[(size_t) c];
        ch.lowBand.setType (juce::dsp::LinkwitzRileyFilterType::lowpass);
        ch.highBand.setType (juce::dsp::LinkwitzRileyFilterType::highpass);
        ch.lowBand.prepare (mono);
        ch.highBand.prepare (mono);
        ch.freqSmoother.reset (std::floor (spec.sampleRate * 0.05));
        ch.thresholdSmoother.reset (std::floor (spec.sampleRate * 0.02));
        ch.attackCoefficient = std::exp (-1.0f / (frame.sampleRate * 0.0001f));
        ch.releaseCoefficient = std::exp (-1.0f / (frame.sampleRate * 0.01f));
        ch.crossover = -1.0f;
        setCrossover (c, frame.load (freqSlot));
    }
    reset();
}

void DeesserModule::reset()
{
    for (int c = 0; c < numChannels; ++c)
    {
        auto& ch = channels[(size_t) c];
        ch.lowBand.reset();
        ch.highBand.reset();
        ch.envelope = 0.0f;
        ch.freqSmoother.setCurrentAndTargetValue (frame.resetValue (freqSlot));
        ch.thresholdSmoother.setCurrentAndTargetValue (frame.resetValue (thresholdSlot));
    }
}

void DeesserModule::setCrossover (int channel, float freq) noexcept
{
    if (channel < 0 || channel >= numChannels)
        return;

    auto& ch = channels[(size_t) channel];
    const float f = belowDesignCeiling (freq, frame.sampleRate);
    ch.lowBand.setCutoffFrequency (f);
    ch.highBand.setCutoffFrequency (f);
    ch.crossover = freq;
}

void DeesserModule::updateEnvelope (int channel, float level) noexcept
{
    if (channel < 0 || channel >= numChannels)
        return;

    auto& ch = channels[(size_t) channel];
    const float c = level > ch.envelope ? ch.attackCoefficient : ch.releaseCoefficient;
    ch.envelope = (ch.envelope - level) * c + level;
}

float DeesserModule::computeGain (int channel, float envelope, float threshold) const noexcept
{
    if (channel < 0 || channel >= numChannels)
        return 1.0f;

    const float level = envelope > 0.0f ? std::max (20.0f * std::log10 (envelope), -100.0f) : -100.0f;
    const float reduction = std::min ((threshold - level) * reductionFactor, 0.0f);
    return std::pow (10.0f, 0.05f * reduction);
}

float DeesserModule::processChannel (DeesserChannel& ch, int c, float xin, float freqTarget, float thresholdTarget) noexcept
{
    ch.freqSmoother.setTargetValue (freqTarget);
    ch.thresholdSmoother.setTargetValue (thresholdTarget);
    const float f = ch.freqSmoother.getNextValue();
    const float threshold = ch.thresholdSmoother.getNextValue();

    // The crossover is redesigned (a tan per band) only while the frequency glides.
    if (f != ch.crossover)
        setCrossover (c, f);

    const float lo = ch.lowBand.processSample (0, xin);
    const float hi = ch.highBand.processSample (0, xin);
    updateEnvelope (c, std::abs (hi));

    // Below the threshold the law gives exactly 1; the logarithm runs only above it.
    if (threshold != ch.thresholdDb)
    {
        ch.thresholdDb = threshold;
        ch.thresholdLevel = std::pow (10.0f, 0.05f * threshold);
    }
    const float gain = ch.envelope > ch.thresholdLevel ? computeGain (c, ch.envelope, threshold) : 1.0f;
    return gain * hi + lo;
}

void DeesserModule::process (const ModuleRun& run) noexcept
{
    if (numChannels < 1)
        return;

    const Knob freq = frame.knob (freqSlot), threshold = frame.knob (thresholdSlot);
    frame.processRun<MixLaw::gainedCrossfade> (run, freq.sweeps || threshold.sweeps,
        [&] (float xin, int channel, int, float p) noexcept
        {
            const int c = juce::jlimit (0, numChannels - 1, channel);
            return processChannel (channels[(size_t) c], c, xin, freq.at (p), threshold.at (p));
        });
}
