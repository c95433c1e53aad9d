/*
 * Splits each channel at a smoothed crossover frequency into low and high bands, follows the high
 * band's magnitude with a one-pole envelope (0.1 ms attack, 10 ms release), turns the high band
 * down by gainAt when the envelope passes a smoothed threshold, and sums the bands again. For each
 * run, process picks one of three paths: settled spans where frequency and threshold stand still,
 * gliding spans that step the smoothers sample by sample, and a one-sample path for channels
 * beyond the kept blocks. Both span paths gather each sample's design, threshold and threshold
 * level, then filterSpan splits the signal (through splitPair or splitEach) and applies the law.
 * The per-channel state (filter, envelope, smoothers, cached crossover and threshold level) lives
 * in channels and is updated in place, so prepare must run before process.
 */
#include "DeesserModule.h"
#include "DesignLimits.h"
#include <cstring>
#include <type_traits>

namespace
{
constexpr int freqSlot = slotOf (ParamIndex::deesserFreq);
constexpr int thresholdSlot = slotOf (ParamIndex::deesserThreshold);
}

void DeesserModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    // At most two channel blocks are kept, so a wider layout's extra channels take process's
    // one-sample path.
    numChannels = juce::jmin ((int) spec.numChannels, 2);

    for (int c = 0; c < numChannels; ++c)
    {
        auto& ch = channels[(size_t) c];
        ch.bands.reset();
        // Ramps of 50 ms for the frequency and 20 ms for the threshold, as sample counts: at 48
        // kHz, 2400 and 960.
        ch.freqSmoother.reset ((int) std::floor (spec.sampleRate * 0.05));
        ch.thresholdSmoother.reset ((int) std::floor (spec.sampleRate * 0.02));
        // One-pole coefficients for time constants of 0.1 ms and 10 ms: at 48 kHz the attack is
        // exp (-1 / 4.8), about 0.812, and the release exp (-1 / 480), about 0.9979.
        ch.attackCoefficient = std::exp (-1.0f / (frame.sampleRate * 0.0001f));
        ch.releaseCoefficient = std::exp (-1.0f / (frame.sampleRate * 0.01f));
        ch.crossover = -1.0f;
        setCrossover (c, frame.load (freqSlot));
    }
    // Clears filter and envelope again and jumps both smoothers to their reset values, so a
    // freshly prepared channel starts without a glide.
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
    // The filter is designed at the frequency held below the design ceiling, while crossover keeps
    // the knob's own value, so processSettledSpan's comparison with the knob matches and does not
    // redesign every span.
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
    // A one-pole follower: envelope moves toward level by a share 1 - c per sample, using the
    // attack coefficient while the level is above it.
    ch.envelope = (ch.envelope - level) * c + level;
}

float DeesserModule::computeGain (int channel, float envelope, float threshold) const noexcept
{
    if (channel < 0 || channel >= numChannels)
        return 1.0f;

    // A channel outside the prepared ones gets unity gain.
    return gainAt (levelOf (envelope), threshold);
}

float DeesserModule::levelOf (float envelope) noexcept
{
    // Level in dB, floored at -100; the floor also covers 0 and negative envelopes, where log10
    // gives minus infinity or NaN.
    return envelope > 0.0f ? std::max (20.0f * std::log10 (envelope), -100.0f) : -100.0f;
}

float DeesserModule::gainAt (float level, float threshold) noexcept
{
    // Clamping at 0 dB keeps the gain, 10^(reduction / 20), at most 1.
    const float reduction = std::min ((threshold - level) * reductionFactor, 0.0f);
    return std::pow (10.0f, 0.05f * reduction);
}

bool DeesserModule::settled (int c, float freq, float threshold) const noexcept
{
    const auto& ch = channels[(size_t) c];
    // True only when both smoothers have arrived and aim at the current knob values; a differing
    // target means a glide still has to start.
    return ! ch.freqSmoother.isSmoothing() && ch.freqSmoother.getTargetValue() == freq
           && ! ch.thresholdSmoother.isSmoothing() && ch.thresholdSmoother.getTargetValue() == threshold;
}

namespace
{
// True when x and y hold the same bits.
template <typename T>
bool sameBits (const T& x, const T& y) noexcept
{
    static_assert (std::is_trivially_copyable_v<T>);
    // Unlike ==, NaNs with equal bits compare equal and 0 against -0 does not, so equal results
    // mean the same later arithmetic.
    return std::memcmp (&x, &y, sizeof (T)) == 0;
}
} // namespace

template <size_t spanChannels, typename DesignAt>
void DeesserModule::splitEach (const EffectSpan& span, const int* c, DesignAt&& designAt, Split& split) noexcept
{
    // Filters and envelopes are copied to locals and written back after the span, so the
    // per-sample loop keeps its state off the channel objects.
    LinkwitzRileyCrossover bands[spanChannels];
    float envelope[spanChannels];
    for (size_t g = 0; g < spanChannels; ++g)
    {
        bands[g] = channels[(size_t) c[g]].bands;
        envelope[g] = channels[(size_t) c[g]].envelope;
    }
    for (int k = 0; k < span.count; ++k)
        for (size_t g = 0; g < spanChannels; ++g)
        {
            // Split stores channel g of sample k at k * width + g, interleaving the channels the
            // way splitPair's lanes write them.
            const size_t i = (size_t) k * Split::width + g;
            // The design is set each sample because a gliding span can change it at any sample.
            bands[g].setDesign (designAt (g, k));
            bands[g].process (span.xin[g][k], split.lo[i], split.hi[i]);
            const float level = std::abs (split.hi[i]);
            const auto& ch = channels[(size_t) c[g]];
            const float coefficient = level > envelope[g] ? ch.attackCoefficient : ch.releaseCoefficient;
            split.env[i] = envelope[g] = (envelope[g] - level) * coefficient + level;
        }
    for (size_t g = 0; g < spanChannels; ++g)
    {
        channels[(size_t) c[g]].bands = bands[g];
        channels[(size_t) c[g]].envelope = envelope[g];
    }
}

template <typename DesignAt>
void DeesserModule::splitPair (const EffectSpan& span, const int* c, DesignAt&& designAt, Split& split) noexcept
{
    using Lanes = LinkwitzRileyCrossover::Lanes;
    auto& a = channels[(size_t) c[0]];
    auto& b = channels[(size_t) c[1]];
    // The two lanes must be distinct channels, else the second write-back would overwrite the
    // first.
    jassert (&a != &b);
    Lanes envelope = Lanes::expand (0.0f), attack = envelope, release = envelope;
    envelope.set (0, a.envelope);
    envelope.set (1, b.envelope);
    attack.set (0, a.attackCoefficient);
    attack.set (1, b.attackCoefficient);
    release.set (0, a.releaseCoefficient);
    release.set (1, b.releaseCoefficient);
    // Per lane the arithmetic of splitEach: the sign bit cleared as std::abs clears it, and the
    // coefficient picked by masks (the other term is exactly zero).
    constexpr uint32_t magnitudeBits = 0x7fffffffu;
    LinkwitzRileyCrossover::processPair (a.bands, b.bands, span.xin, span.count, std::forward<DesignAt> (designAt),
                                         [&] (int k, Lanes low, Lanes high) noexcept
    {
        // Clearing the sign bit gives the same magnitude std::abs gives in splitEach.
        const Lanes level = high & magnitudeBits;
        const auto rising = Lanes::greaterThan (level, envelope);
        const Lanes coefficient = (attack & rising) + (release & ~rising);
        envelope = (envelope - level) * coefficient + level;
        const size_t i = (size_t) k * Split::width;
        low.copyToRawArray (split.lo + i);
        high.copyToRawArray (split.hi + i);
        envelope.copyToRawArray (split.env + i);
    });
    a.envelope = envelope.get (0);
    b.envelope = envelope.get (1);
}

template <size_t spanChannels, typename DesignAt, typename ThresholdAt, typename LevelAt>
void DeesserModule::filterSpan (const EffectSpan& span, bool sharedDesigns, DesignAt&& designAt, ThresholdAt&& thresholdAt,
                                LevelAt&& levelAt) noexcept
{
    int c[spanChannels];
    for (size_t g = 0; g < spanChannels; ++g)
        c[g] = blockOf (span.firstChannel + (int) g);

    Split split;
    if constexpr (spanChannels == 2)
    {
        // Only two channels with equal designs go through splitPair, which takes both lanes'
        // design from channel 0's.
        if (sharedDesigns)
            splitPair (span, c, [&designAt] (int k) { return designAt (0, k); }, split);
        else
            splitEach<spanChannels> (span, c, designAt, split);
    }
    else
    {
        splitEach<spanChannels> (span, c, designAt, split);
    }

    // Below the threshold the law gives exactly 1; the logarithm runs only above it. The law in
    // two passes, the logarithms and then the powers, so that the library calls of a span
    // overlap one another instead of each waiting on the one before.
    for (size_t g = 0; g < spanChannels; ++g)
    {
        float levels[EffectSpan::maxSamples];
        for (int k = 0; k < span.count; ++k)
        {
            const float envelope = split.env[(size_t) k * Split::width + g];
            // levels[k] is read only where the envelope is above the threshold level, so the 0
            // below it is never used.
            levels[k] = envelope > levelAt (g, k) ? levelOf (envelope) : 0.0f;
        }
        for (int k = 0; k < span.count; ++k)
        {
            const size_t i = (size_t) k * Split::width + g;
            // The same comparison as the pass above picks the gain, so a skipped logarithm is
            // never read; the reduced high band is added back to the untouched low band.
            const float gain = split.env[i] > levelAt (g, k) ? gainAt (levels[k], thresholdAt (g, k)) : 1.0f;
            span.wet[g][k] = gain * split.hi[i] + split.lo[i];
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
        // Redesign and the threshold power run only when the knob differs from the cached value,
        // so a steady run pays for them once.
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
    // With one channel, indices 0 and spanChannels - 1 are the same, so shared is true but unused.
    const bool shared = sameBits (designs[0].g, designs[spanChannels - 1].g) && sameBits (designs[0].h, designs[spanChannels - 1].h);
    filterSpan<spanChannels> (span, shared, [&designs] (size_t g, int) { return designs[g]; }, [threshold] (size_t, int) { return threshold; },
                              [&levels] (size_t g, int) { return levels[g]; });
}

bool DeesserModule::glideAlike (const DeesserChannel& a, const DeesserChannel& b) noexcept
{
    // The smoothers hold only numbers, so equal bits mean equal steps from here on.
    const auto designA = a.bands.getDesign(), designB = b.bands.getDesign();
    // Every field that drives later steps is compared: when all match, gliding one channel and
    // copying it gives what gliding both would.
    return sameBits (a.freqSmoother, b.freqSmoother) && sameBits (a.thresholdSmoother, b.thresholdSmoother)
           && sameBits (a.crossover, b.crossover) && sameBits (designA.g, designB.g) && sameBits (designA.h, designB.h)
           && sameBits (a.thresholdDb, b.thresholdDb) && sameBits (a.thresholdLevel, b.thresholdLevel);
}

void DeesserModule::glide (DeesserChannel& ch, const float* freqTargets, const float* thresholdTargets, int count, Glide& out) const noexcept
{
    // The smoothers step in copies the compiler keeps in registers: a gliding smoother is a
    // recurrence through a division. A design and a level are functions of the frequency and
    // the threshold alone, so each is worked out once per new value, after the loop: the
    // designs side by side in loops that vectorise.
    auto freqSmoother = ch.freqSmoother, thresholdSmoother = ch.thresholdSmoother;
    // Starting from the values the current design and level were made for, a first sample equal to
    // them adds no change and reuses entry 0.
    float lastFreq = ch.crossover, lastThreshold = ch.thresholdDb;
    float newFreqs[EffectSpan::maxSamples], newThresholds[EffectSpan::maxSamples];
    int thresholdWhich[EffectSpan::maxSamples];
    int freqChanges = 0, thresholdChanges = 0;
    for (int k = 0; k < count; ++k)
    {
        const float f = nextSmoothed (freqSmoother, freqTargets[k]);
        const float threshold = nextSmoothed (thresholdSmoother, thresholdTargets[k]);
        if (f != lastFreq)
        {
            lastFreq = f;
            // At most one new frequency per sample, so maxSamples entries suffice; each is held
            // below the design ceiling before designing.
            newFreqs[freqChanges++] = belowDesignCeiling (f, frame.sampleRate);
        }
        if (threshold != lastThreshold)
        {
            lastThreshold = threshold;
            newThresholds[thresholdChanges++] = threshold;
        }
        // which[k] counts the changes so far and indexes designs: changes at samples 0 and 3 give
        // 1, 1, 1, 2, 2, and so on.
        out.which[k] = freqChanges;
        thresholdWhich[k] = thresholdChanges;
        out.thresholds[k] = threshold;
    }
    ch.freqSmoother = freqSmoother;
    ch.thresholdSmoother = thresholdSmoother;

    // Entry 0 is what the channel held before the span: the design of ch.crossover.
    out.designs[0] = ch.bands.getDesign();
    LinkwitzRileyCrossover::design (newFreqs, freqChanges, frame.sampleRate, out.designs + 1);
    float levels[EffectSpan::maxSamples + 1];
    levels[0] = ch.thresholdLevel;
    for (int i = 0; i < thresholdChanges; ++i)
        levels[i + 1] = std::pow (10.0f, 0.05f * newThresholds[i]);
    for (int k = 0; k < count; ++k)
        out.levels[k] = levels[thresholdWhich[k]];

    // crossover keeps the unclamped frequency, as setCrossover does, so settled and
    // processSettledSpan compare it with the knob.
    ch.crossover = lastFreq;
    ch.thresholdDb = lastThreshold;
    // The last level worked out, or the previous one when the threshold never changed in the span.
    ch.thresholdLevel = levels[thresholdChanges];
}

template <size_t spanChannels>
void DeesserModule::processGlidingSpan (const EffectSpan& span, const Knob& freq, const Knob& threshold) noexcept
{
    constexpr int maxCount = EffectSpan::maxSamples;
    const int count = span.count;
    float freqTargets[maxCount], thresholdTargets[maxCount];
    freq.fill (freqTargets, span.progress, count);
    threshold.fill (thresholdTargets, span.progress, count);

    DeesserChannel* ch[spanChannels];
    for (size_t g = 0; g < spanChannels; ++g)
        ch[g] = &channels[(size_t) blockOf (span.firstChannel + (int) g)];
    // Two channels that glide alike, as both do from a reset while they see the same knobs, take
    // the same values, designs and levels: the first channel's glide serves both.
    const bool alike = spanChannels == 2 && glideAlike (*ch[0], *ch[spanChannels - 1]);

    Glide glides[spanChannels];
    const Glide* rows[spanChannels];
    for (size_t g = 0; g < spanChannels; ++g)
    {
        // With alike, both rows point at glides[0], so the second channel reads the first's
        // designs, thresholds and levels.
        rows[g] = &glides[alike ? 0 : g];
        if (g == 0 || ! alike)
            glide (*ch[g], freqTargets, thresholdTargets, count, glides[g]);
        else
            ch[g]->takeGlideOf (*ch[0]);
    }

    filterSpan<spanChannels> (span, alike, [&rows] (size_t g, int k) { return rows[g]->designs[rows[g]->which[k]]; },
                              [&rows] (size_t g, int k) { return rows[g]->thresholds[k]; },
                              [&rows] (size_t g, int k) { return rows[g]->levels[k]; });
}

void DeesserModule::process (const ModuleRun& run) noexcept
{
    // Before prepare, numChannels is 0 and nothing is processed.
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
    // still is decided once for the whole run: unless every channel is settled at the knob values,
    // every span glides.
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
