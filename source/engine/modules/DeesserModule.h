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

        // Where other's smoothers stand, and the frequency and threshold it last worked out: all
        // that a glide changes (the crossover's design comes with the samples it filters).
        void takeGlideOf (const DeesserChannel& other) noexcept
        {
            freqSmoother = other.freqSmoother;
            thresholdSmoother = other.thresholdSmoother;
            crossover = other.crossover;
            thresholdDb = other.thresholdDb;
            thresholdLevel = other.thresholdLevel;
        }
    };

    // A span's glide of one channel: the crossover design of each sample (designs[which[k]]; entry
    // 0 is the design the channel held before the span), and the smoothed threshold and its level.
    struct Glide
    {
        int which[EffectSpan::maxSamples];
        LinkwitzRileyCrossover::Design designs[EffectSpan::maxSamples + 1];
        float thresholds[EffectSpan::maxSamples], levels[EffectSpan::maxSamples];
    };

    // The low band, the high band and the envelope of each sample of a span, channel g of sample k
    // at k * width + g: the layout the crossover pair writes its lanes in.
    struct Split
    {
        static constexpr size_t width = LinkwitzRileyCrossover::Lanes::SIMDNumElements;
        alignas (LinkwitzRileyCrossover::Lanes::SIMDRegisterSize) float lo[EffectSpan::maxSamples * width];
        alignas (LinkwitzRileyCrossover::Lanes::SIMDRegisterSize) float hi[EffectSpan::maxSamples * width];
        alignas (LinkwitzRileyCrossover::Lanes::SIMDRegisterSize) float env[EffectSpan::maxSamples * width];
    };

    // The channel block a channel index uses: higher channels share the last one.
    int blockOf (int channel) const noexcept { return juce::jlimit (0, numChannels - 1, channel); }
    // The gain law in its two steps: the envelope's level in dB, and the gain for a level.
    static float levelOf (float envelope) noexcept;
    static float gainAt (float level, float threshold) noexcept;
    // True when channel c's smoothers rest at the knobs' values, so they give them at every sample.
    bool settled (int c, float freq, float threshold) const noexcept;
    // True when channel blocks a and b would glide through any span alike: their smoothers, and
    // the frequency, threshold and their design and level last worked out, equal bit for bit.
    static bool glideAlike (const DeesserChannel& a, const DeesserChannel& b) noexcept;
    // A span whose smoothers are settled: frequency and threshold stand still.
    template <size_t spanChannels>
    void processSettledSpan (const EffectSpan& span, float freq, float threshold) noexcept;
    // Steps ch's smoothers through a span's knob targets into out.
    void glide (DeesserChannel& ch, const float* freqTargets, const float* thresholdTargets, int count, Glide& out) const noexcept;
    // A span whose smoothers glide or whose knobs sweep: the smoothers step sample by sample, the
    // crossover designs and threshold levels are worked out only where their inputs moved, and
    // a second channel that glides alike with the first takes the first one's glide.
    template <size_t spanChannels>
    void processGlidingSpan (const EffectSpan& span, const Knob& freq, const Knob& threshold) noexcept;
    // Both kinds of span once their designs and thresholds are known: the crossover and the
    // envelope are the only recurrences; the gain law runs in a loop of its own. designAt (g, k)
    // and thresholdAt (g, k) (in dB) and levelAt (g, k) give them for channel g of the span at
    // sample k; sharedDesigns says the span's two channels have the same design at every sample.
    template <size_t spanChannels, typename DesignAt, typename ThresholdAt, typename LevelAt>
    void filterSpan (const EffectSpan& span, bool sharedDesigns, DesignAt&& designAt, ThresholdAt&& thresholdAt,
                     LevelAt&& levelAt) noexcept;
    // The crossovers and envelopes of the span's channels (blocks c[g]), channel by channel.
    template <size_t spanChannels, typename DesignAt>
    void splitEach (const EffectSpan& span, const int* c, DesignAt&& designAt, Split& split) noexcept;
    // The same for two channels with one design at every sample, designAt (k), side by side in
    // the lanes of one register.
    template <typename DesignAt>
    void splitPair (const EffectSpan& span, const int* c, DesignAt&& designAt, Split& split) noexcept;

    int numChannels = 0;
    std::array<DeesserChannel, 2> channels;
};
