/*
 * A three-voice chorus per channel. Each voice reads a power-of-two ring at a 15 ms base delay
 * plus its own offset, swung by its own LFO at a multiple of the Rate knob. processSpan writes the
 * input into the ring and sums the voice taps by gain. It then divides the sum by the channel's
 * gain sum, smooths it with a one-pole filter and soft-clips it into the wet buffer. process works
 * out per run whether a span may store all its input before reading, then hands spans to the
 * frame's gained crossfade.
 */
#include "ChorusModule.h"
#include "FastTanh.h"
#include "RingRead.h"

namespace
{
constexpr int depthSlot = slotOf (ParamIndex::chorusDepth);
constexpr int rateSlot = slotOf (ParamIndex::chorusRate);
// Per-voice multipliers of the Rate knob, delay offsets added to the base delay, and voice gains
// for mono or for each of two channels.
constexpr std::array<float, 3> rateFactors { 0.8f, 1.0f, 1.2f };
constexpr std::array<float, 3> offsetsMs { 0.0f, 0.3f, 0.6f };
constexpr std::array<float, 3> monoGains { 0.8f, 0.3f, 0.3f };
constexpr std::array<std::array<float, 3>, 2> stereoGains { { { 0.8f, 0.255f, 0.21f }, { 0.56f, 0.255f, 0.3f } } };
}

void ChorusModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    numChannels = juce::jmin ((int) spec.numChannels, 2);
    // A one-pole coefficient for 12 kHz. At 48000 Hz it is 1 - exp(-1.571), about 0.79.
    const float coefficient = 1.0f - std::exp (-juce::MathConstants<float>::twoPi * 12000.0f / frame.sampleRate);

    for (size_t c = 0; c < channels.size(); ++c)
    {
        auto& ch = channels[c];
        ch.smoothingCoefficient = coefficient;
        ch.gainSum = 0.0f;
        // ringSize must be a power of two, because every index is wrapped with ringSize - 1.
        ch.samples.assign (ringSize, 0.0f);
        for (size_t v = 0; v < ch.voices.size(); ++v)
        {
            auto& voice = ch.voices[v];
            // When the sample rate is not positive, the voices keep their defaults, but gainSum
            // still adds their gains.
            if (frame.sampleRate > 0.0f)
            {
                voice.lfo.sampleRate = frame.sampleRate;
                voice.lfo.increment = 0.0f;
                voice.lfo.setRate (rateFactors[v] * frame.load (rateSlot));
                voice.baseDelay = frame.sampleRate * 15.0f / 1000.0f;
                voice.delayOffset = frame.sampleRate * offsetsMs[v] / 1000.0f;
                // At 48000 Hz the base delay is 720 samples and the offsets are 0, 14.4 and 28.8
                // samples.
                voice.gain = numChannels == 2 ? stereoGains[c][v] : monoGains[v];
            }
            // Mono sums to 1.4; stereo sums to 1.265 and 1.115. These divide the voice mix later.
            ch.gainSum += voice.gain;
        }
    }
    reset();
}

void ChorusModule::reset()
{
    // This test is also false for a NaN rate, so an unprepared chorus is left alone.
    if (! (frame.sampleRate > 0.0f))
        return;

    for (auto& ch : channels)
    {
        std::fill (ch.samples.begin(), ch.samples.end(), 0.0f);
        ch.writeIndex = 0;
        for (auto& voice : ch.voices)
            voice.lfo.reset (0.0f);
        ch.smoothingState = 0.0f;
    }
}

void ChorusModule::processSpan (const EffectSpan& span, const RunSettings& settings) noexcept
{
    constexpr int mask = ringSize - 1;
    constexpr int maxCount = EffectSpan::maxSamples;
    const int n = span.count;

    float modulation[maxCount], rates[maxCount];
    settings.depth.fill (modulation, span.progress, n);
    for (int k = 0; k < n; ++k)
        modulation[k] = settings.fullModulation * modulation[k] / 100.0f;
    if (settings.rate.sweeps)
        settings.rate.fill (rates, span.progress, n);

    // Both channels' LFOs start at phase 0 and step on the same frames at the same rates, so
    // they normally stand at the same phases: the second channel then takes the first's sines.
    bool shareSines = span.numChannels == 2 && span.firstChannel == 0;
    for (size_t v = 0; v < numVoices; ++v)
    {
        const auto &first = channels[0].voices[v].lfo, &second = channels[1].voices[v].lfo;
        shareSines = shareSines && first.phase == second.phase && first.sampleRate == second.sampleRate;
    }

    float sines[numVoices][maxCount], sum[maxCount], delays[maxCount];
    RingTaps<maxCount> taps;
    for (int row = 0; row < span.numChannels; ++row)
    {
        // Rows beyond the second channel reuse channel 1's ring and LFOs.
        auto& ch = channels[(size_t) juce::jlimit (0, 1, span.firstChannel + row)];
        for (size_t v = 0; v < numVoices; ++v)
        {
            auto& lfo = ch.voices[v].lfo;
            if (row == 1 && shareSines)
            {
                // Copies the first channel's LFO, already advanced by this span, and keeps the
                // sines row 0 left in the buffer, so both channels stay in step.
                lfo = channels[0].voices[v].lfo;
            }
            else if (settings.rate.sweeps)
            {
                // The per-sample rates go in through the same buffer the sines come out of.
                for (int k = 0; k < n; ++k)
                    sines[v][k] = rateFactors[v] * rates[k];
                lfo.nextSines (sines[v], sines[v], n);
            }
            else
            {
                lfo.setRate (rateFactors[v] * settings.rate.value);
                lfo.nextSines (sines[v], n);
            }
        }

        // Sample k reads behind the write index it has advanced to, start + k + 1.
        float* ring = ch.samples.data();
        const int start = ch.writeIndex;
        auto readVoices = [&] (int from, int to) noexcept
        {
            std::fill (sum + from, sum + to, 0.0f);
            for (size_t v = 0; v < numVoices; ++v)
            {
                const auto& voice = ch.voices[v];
                const float centre = voice.delayOffset + voice.baseDelay;
                for (int k = from; k < to; ++k)
                    delays[k] = juce::jlimit (1.0f, (float) (ringSize - 1), centre + sines[v][k] * modulation[k]);
                // The taps for sample k are measured from write position start + k + 1, matching a
                // write index that has already moved past sample k.
                taps.fill (from, to - from, delays, ringSize, (start + from + 1) & mask);
                for (int k = from; k < to; ++k)
                    sum[k] += taps.read (ring, k) * voice.gain;
            }
        };

        const float* xin = span.xin[row];
        if (settings.writeSpanFirst)
        {
            // Safe only under the writeSpanFirst bounds in process; otherwise each sample is
            // stored just before its own reads.
            for (int k = 0; k < n; ++k)
                ring[(start + k) & mask] = xin[k];
            readVoices (0, n);
        }
        else
        {
            for (int k = 0; k < n; ++k)
            {
                ring[(start + k) & mask] = xin[k];
                readVoices (k, k + 1);
            }
        }
        ch.writeIndex = (start + n) & mask;

        // Guards the division when no voice carries any gain.
        if (ch.gainSum > 0.0f)
            for (int k = 0; k < n; ++k)
                sum[k] /= ch.gainSum;

        float state = ch.smoothingState;
        for (int k = 0; k < n; ++k)
        {
            // One-pole low-pass. Its state carries over between spans, so the filter runs on
            // without a break.
            state += (sum[k] - state) * ch.smoothingCoefficient;
            sum[k] = state;
        }
        ch.smoothingState = state;

        float* wet = span.wet[row];
        for (int k = 0; k < n; ++k)
            wet[k] = fastTanh (1.3f * sum[k]) / 1.15f;
    }
}

void ChorusModule::process (const ModuleRun& run) noexcept
{
    // An empty ring means prepare has not run, and the run is left untouched.
    if (channels[0].samples.empty())
        return;

    RunSettings settings;
    settings.depth = frame.knob (depthSlot);
    settings.rate = frame.knob (rateSlot);
    // At 48000 Hz this is 384 samples.
    settings.fullModulation = frame.sampleRate * 8.0f / 1000.0f; // 8 ms in samples

    // A span may store all its input before its first read only while no read reaches a sample
    // stored after it: every delay a few samples at least, and the span clear of the
    // oldest sample read. A sweeping depth moves between its two ends.
    const float deepest = std::max (std::abs (settings.depth.value), std::abs (settings.depth.value + settings.depth.delta));
    const float swing = settings.fullModulation * deepest / 100.0f + 1.0f;
    float shortest = (float) ringSize, longest = 0.0f;
    for (const auto& ch : channels)
        for (const auto& voice : ch.voices)
        {
            shortest = std::min (shortest, voice.delayOffset + voice.baseDelay);
            longest = std::max (longest, voice.delayOffset + voice.baseDelay);
        }
    // Example at 48000 Hz with depth 50: the swing is 384 * 0.5 + 1 = 193 samples, and the
    // shortest centre of 720 samples leaves 527, well above 4. The longer side also needs room for
    // a full span within the ring.
    settings.writeSpanFirst = shortest - swing >= 4.0f && longest + swing + (float) EffectSpan::maxSamples + 4.0f <= (float) ringSize;

    // Spans are processed in swept form when either Depth or Rate is moving.
    frame.processRunInSpans<MixLaw::gainedCrossfade> (run, settings.depth.sweeps || settings.rate.sweeps,
        [this, &settings] (const EffectSpan& span) noexcept { processSpan (span, settings); });
}
