#pragma once

#include <array>
#include "LinkwitzRileyCrossover.h"
#include "ModuleFrame.h"

// De-esser: splits each channel at a Linkwitz-Riley crossover, follows the high band's level and
// turns the high band down by three quarters of its excess over the threshold.
class DeesserModule
{
public:
    static constexpr EffectModuleId id = EffectModuleId::deesser;
    ModuleFrame frame { id };

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();
    void process (const ModuleRun& run) noexcept;

    void setCrossover (int channel, float freq) noexcept;
    void updateEnvelope (int channel, float level) noexcept;
    float computeGain (int channel, float envelope, float threshold) const noexcept;

    float getEnvelope (int channel) const noexcept { return channels[(size_t) juce::jlimit (0, 1, channel)].envelope; }

    static constexpr float reductionFactor = 0.75f;

private:
    struct DeesserChannel
    {
        LinkwitzRileyCrossover bands;
        float envelope = 0.0f;
        float attackCoefficient = 0.0f, releaseCoefficient = 0.0f;
        juce::SmoothedValue<float> freqSmoother, thresholdSmoother;
        float crossover = -1.0f;
        // The threshold as a level, for the test that skips the gain law below it.
        float thresholdDb = 1.0f, thresholdLevel = 1.0f;
    };

    // The channel block a channel index uses: higher channels share the last one.
    int blockOf (int channel) const noexcept { return juce::jlimit (0, numChannels - 1, channel); }
    // True when channel c's smoothers rest at the knobs' values, so they give them at every sample.
    bool settled (int c, float freq, float threshold) const noexcept;
    // A span whose smoothers are settled: frequency and threshold stand still.
    template <size_t spanChannels>
    void processSettledSpan (const EffectSpan& span, float freq, float threshold) noexcept;
    // A span whose smoothers glide or whose knobs sweep: the smoothers step sample by sample, the
    // crossover designs and threshold levels are worked out only where their inputs moved, a
    // channel taking the first one's where they agree (the two glide alike from one reset).
    template <size_t spanChannels>
    void processGlidingSpan (const EffectSpan& span, const Knob& freq, const Knob& threshold) noexcept;
    // Both kinds of span once their designs and thresholds are known: the crossover and the
    // envelope are the only recurrences, both channels side by side; the gain law runs in a loop
    // of its own. designAt (g, k) and thresholdAt (g, k) (in dB) and levelAt (g, k) give them for
    // channel g of the span at sample k.
    template <size_t spanChannels, typename DesignAt, typename ThresholdAt, typename LevelAt>
    void filterSpan (const EffectSpan& span, DesignAt&& designAt, ThresholdAt&& thresholdAt, LevelAt&& levelAt) noexcept;

    int numChannels = 0;
    std::array<DeesserChannel, 2> channels;
};
