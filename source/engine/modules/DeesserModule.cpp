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

bool DeesserModule::settled (int c, float freq, float threshold) const noexcept
{
    const auto& ch = channels[(size_t) c];
    return ! ch.freqSmoother.isSmoothing() && ch.freqSmoother.getTargetValue() == freq
           && ! ch.thresholdSmoother.isSmoothing() && ch.thresholdSmoother.getTargetValue() == threshold;
}

template <size_t spanChannels, typename DesignAt, typename ThresholdAt, typename LevelAt>
void DeesserModule::filterSpan (const EffectSpan& span, DesignAt&& designAt, ThresholdAt&& thresholdAt, LevelAt&& levelAt) noexcept
{
    constexpr int maxCount = EffectSpan::maxSamples;
    const int count = span.count;
    int c[spanChannels];
    LinkwitzRileyCrossover bands[spanChannels];
    float envelope[spanChannels];
    for (size_t g = 0; g < spanChannels; ++g)
    {
        c[g] = blockOf (span.firstChannel + (int) g);
        bands[g] = channels[(size_t) c[g]].bands;
        envelope[g] = channels[(size_t) c[g]].envelope;
    }

    float lo[spanChannels][maxCount], hi[spanChannels][maxCount], env[spanChannels][maxCount];
    for (int k = 0; k < count; ++k)
        for (size_t g = 0; g < spanChannels; ++g)
        {
            bands[g].setDesign (designAt (g, k));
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
            const float gain = env[g][k] > levelAt (g, k) ? computeGain (c[g], env[g][k], thresholdAt (g, k)) : 1.0f;
            span.wet[g][k] = gain * hi[g][k] + lo[g][k];
        }
    }
}

template <size_t spanChannels>
void DeesserModule::processSettledSpan (const EffectSpan& span, float freq, float threshold) noexcept
{
    LinkwitzRileyCrossover::Design designs[spanChannels];
    float levels[spanChannels];
    for (size_t g = 0; g < spanChannels; ++g)
    {
        const int c = blockOf (span.firstChannel + (int) g);
        auto& ch = channels[(size_t) c];
        if (freq != ch.crossover)
            setCrossover (c, freq);
        designs[g] = ch.bands.getDesign();
        if (threshold != ch.thresholdDb)
        {
            ch.thresholdDb = threshold;
            ch.thresholdLevel = std::pow (10.0f, 0.05f * threshold);
        }
        levels[g] = ch.thresholdLevel;
    }
    filterSpan<spanChannels> (span, [&designs] (size_t g, int) { return designs[g]; }, [threshold] (size_t, int) { return threshold; },
                              [&levels] (size_t g, int) { return levels[g]; });
}

template <size_t spanChannels>
void DeesserModule::processGlidingSpan (const EffectSpan& span, const Knob& freq, const Knob& threshold) noexcept
{
    constexpr int maxCount = EffectSpan::maxSamples;
    const int count = span.count;
    float freqTargets[maxCount], thresholdTargets[maxCount];
    freq.fill (freqTargets, span.progress, count);
    threshold.fill (thresholdTargets, span.progress, count);

    float f[spanChannels][maxCount], thresholds[spanChannels][maxCount], levels[spanChannels][maxCount];
    LinkwitzRileyCrossover::Design designs[spanChannels][maxCount];
    DeesserChannel* ch[spanChannels];
    for (size_t g = 0; g < spanChannels; ++g)
        ch[g] = &channels[(size_t) blockOf (span.firstChannel + (int) g)];
    // A gliding smoother is a recurrence through a division: the channels take turns, so their
    // latencies overlap.
    for (int k = 0; k < count; ++k)
        for (size_t g = 0; g < spanChannels; ++g)
        {
            f[g][k] = nextSmoothed (ch[g]->freqSmoother, freqTargets[k]);
            thresholds[g][k] = nextSmoothed (ch[g]->thresholdSmoother, thresholdTargets[k]);
        }

    for (size_t g = 0; g < spanChannels; ++g)
    {
        // A design and a level are functions of the frequency and the threshold alone: each is
        // worked out once per value, and the second channel takes the first's where they agree.
        float lastFreq = ch[g]->crossover, lastThreshold = ch[g]->thresholdDb, lastLevel = ch[g]->thresholdLevel;
        auto lastDesign = ch[g]->bands.getDesign(); // the design of ch[g]->crossover
        for (int k = 0; k < count; ++k)
        {
            if (f[g][k] != lastFreq)
            {
                lastFreq = f[g][k];
                lastDesign = g > 0 && f[0][k] == lastFreq
                                 ? designs[0][k]
                                 : LinkwitzRileyCrossover::design (belowDesignCeiling (lastFreq, frame.sampleRate), frame.sampleRate);
            }
            designs[g][k] = lastDesign;
            if (thresholds[g][k] != lastThreshold)
            {
                lastThreshold = thresholds[g][k];
                lastLevel = g > 0 && thresholds[0][k] == lastThreshold ? levels[0][k] : std::pow (10.0f, 0.05f * lastThreshold);
            }
            levels[g][k] = lastLevel;
        }
        ch[g]->crossover = lastFreq;
        ch[g]->thresholdDb = lastThreshold;
        ch[g]->thresholdLevel = lastLevel;
    }

    filterSpan<spanChannels> (span, [&designs] (size_t g, int k) { return designs[g][k]; },
                              [&thresholds] (size_t g, int k) { return thresholds[g][k]; },
                              [&levels] (size_t g, int k) { return levels[g][k]; });
}

void DeesserModule::process (const ModuleRun& run) noexcept
{
    if (numChannels < 1)
        return;

    const Knob freq = frame.knob (freqSlot), threshold = frame.knob (thresholdSlot);
    const bool ownKnobsSweep = freq.sweeps || threshold.sweeps;

    // Channels past the blocks share the last block, sample by sample.
    const bool ownBlocks = run.numChannels == 1 || run.firstChannel + run.numChannels <= numChannels;
    if (! ownBlocks)
    {
        frame.processRun<MixLaw::gainedCrossfade> (run, ownKnobsSweep, [&] (float xin, int channel, int, float p) noexcept
        {
            float wet = 0.0f;
            const auto span = EffectSpan::ofOneSample (xin, wet, channel, p);
            processGlidingSpan<1> (span, freq, threshold);
            return wet;
        });
        return;
    }

    // Without sweeps, and once the smoothers have glided to the knobs, frequency and threshold
    // stand still over the whole run, and so do the crossover and the threshold level.
    bool still = ! ownKnobsSweep;
    for (int c = 0; still && c < run.numChannels; ++c)
        still = settled (blockOf (run.firstChannel + c), freq.value, threshold.value);
    frame.processRunInSpans<MixLaw::gainedCrossfade> (run, ownKnobsSweep, [&] (const EffectSpan& span) noexcept
    {
        if (still)
        {
            if (span.numChannels == 2)
                processSettledSpan<2> (span, freq.value, threshold.value);
            else
                processSettledSpan<1> (span, freq.value, threshold.value);
        }
        else if (span.numChannels == 2)
            processGlidingSpan<2> (span, freq, threshold);
        else
            processGlidingSpan<1> (span, freq, threshold);
    });
}
