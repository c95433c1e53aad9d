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

    for (int c = 0; c < numChannels; ++c)
    {
        auto& ch = channels[(size_t) c];
        ch.bands.reset();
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
        ch.bands.reset();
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
    ch.bands.setCutoff (f, frame.sampleRate);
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

    float lo = 0.0f, hi = 0.0f;
    ch.bands.process (xin, lo, hi);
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

bool DeesserModule::settled (int c, float freq, float threshold) const noexcept
{
    const auto& ch = channels[(size_t) c];
    return ! ch.freqSmoother.isSmoothing() && ch.freqSmoother.getTargetValue() == freq
           && ! ch.thresholdSmoother.isSmoothing() && ch.thresholdSmoother.getTargetValue() == threshold;
}

template <size_t spanChannels>
void DeesserModule::processSettledSpan (const EffectSpan& span, float freq, float threshold) noexcept
{
    constexpr int maxCount = EffectSpan::maxSamples;
    const int count = span.count;
    int c[spanChannels];
    LinkwitzRileyCrossover bands[spanChannels];
    float envelope[spanChannels];
    for (size_t g = 0; g < spanChannels; ++g)
    {
        c[g] = blockOf (span.firstChannel + (int) g);
        auto& ch = channels[(size_t) c[g]];
        if (freq != ch.crossover)
            setCrossover (c[g], freq);
        if (threshold != ch.thresholdDb)
        {
            ch.thresholdDb = threshold;
            ch.thresholdLevel = std::pow (10.0f, 0.05f * threshold);
        }
        bands[g] = ch.bands;
        envelope[g] = ch.envelope;
    }

    float lo[spanChannels][maxCount], hi[spanChannels][maxCount], env[spanChannels][maxCount];
    for (int k = 0; k < count; ++k)
        for (size_t g = 0; g < spanChannels; ++g)
        {
            bands[g].process (span.xin[g][k], lo[g][k], hi[g][k]);
            const float level = std::abs (hi[g][k]);
            const auto& ch = channels[(size_t) c[g]];
            const float coefficient = level > envelope[g] ? ch.attackCoefficient : ch.releaseCoefficient;
            env[g][k] = envelope[g] = (envelope[g] - level) * coefficient + level;
        }

    for (size_t g = 0; g < spanChannels; ++g)
    {
        auto& ch = channels[(size_t) c[g]];
        ch.bands = bands[g];
        ch.envelope = envelope[g];
        // Below the threshold the law gives exactly 1; the logarithm runs only above it.
        for (int k = 0; k < count; ++k)
        {
            const float gain = env[g][k] > ch.thresholdLevel ? computeGain (c[g], env[g][k], threshold) : 1.0f;
            span.wet[g][k] = gain * hi[g][k] + lo[g][k];
        }
    }
}

void DeesserModule::process (const ModuleRun& run) noexcept
{
    if (numChannels < 1)
        return;

    const Knob freq = frame.knob (freqSlot), threshold = frame.knob (thresholdSlot);
    const bool ownKnobsSweep = freq.sweeps || threshold.sweeps;

    // Without sweeps, and once the smoothers have glided to the knobs, frequency and threshold
    // stand still over the whole run, and so do the crossover and the threshold level.
    const bool ownBlocks = run.numChannels == 1 || run.firstChannel + run.numChannels <= numChannels;
    bool still = ! ownKnobsSweep && ownBlocks;
    for (int c = 0; still && c < run.numChannels; ++c)
        still = settled (blockOf (run.firstChannel + c), freq.value, threshold.value);
    if (still)
    {
        frame.processRunInSpans<MixLaw::gainedCrossfade> (run, false, [&] (const EffectSpan& span) noexcept
        {
            if (span.numChannels == 2)
                processSettledSpan<2> (span, freq.value, threshold.value);
            else
                processSettledSpan<1> (span, freq.value, threshold.value);
        });
        return;
    }

    frame.processRun<MixLaw::gainedCrossfade> (run, ownKnobsSweep,
        [&] (float xin, int channel, int, float p) noexcept
        {
            const int c = blockOf (channel);
            return processChannel (channels[(size_t) c], c, xin, freq.at (p), threshold.at (p));
        });
}
