#include <gtest/gtest.h>
#include "ModuleRunner.h"
#include "ModuleSignals.h"
#include "engine/modules/ReverbModule.h"

using namespace ModuleSignals;

namespace
{
struct Reverb
{
    Reverb (double rate, float mix = 100.0f, float tail = 2.0f, float preDelay = 0.0f, float diffuse = 70.0f)
    {
        setKnob (reverb.frame, ParamIndex::reverbMix, mix);
        setKnob (reverb.frame, ParamIndex::reverbTail, tail);
        setKnob (reverb.frame, ParamIndex::reverbPreDelay, preDelay);
        setKnob (reverb.frame, ParamIndex::reverbDiffuse, diffuse);
        reverb.prepare (spec (rate));
    }

    float run (float x, int channel) { return processOneSample (reverb, x, channel, { 0, 1, 0, 1 }); }

    // Lets the room and damping glides that follow a preparation finish.
    void settle (double rate)
    {
        for (int i = 0; i < (int) (0.2 * rate); ++i)
            run (0.0f, 0);
        reverb.reset();
    }

    // Mono: the response of channel 0 alone to a unit impulse.
    std::vector<float> impulseResponse (int samples)
    {
        std::vector<float> y;
        for (int i = 0; i < samples; ++i)
            y.push_back (run (i == 0 ? 1.0f : 0.0f, 0));
        return y;
    }

    ReverbModule reverb;
};

int firstNonZero (const std::vector<float>& y, int from)
{
    for (int i = from; i < (int) y.size(); ++i)
        if (y[(size_t) i] != 0.0f)
            return i;
    return -1;
}

// Reverberation time from the backward-integrated energy: the -5 to -25 dB slope, scaled to 60 dB.
double decayTime (const std::vector<float>& y, double rate)
{
    std::vector<double> energy (y.size() + 1, 0.0);
    for (size_t i = y.size(); i-- > 0;)
        energy[i] = energy[i + 1] + (double) y[i] * y[i];
    auto timeAt = [&] (double dB)
    {
        for (size_t i = 0; i < y.size(); ++i)
            if (10.0 * std::log10 (energy[i] / energy[0]) < dB)
                return (double) i / rate;
        return (double) y.size() / rate;
    };
    return 3.0 * (timeAt (-25.0) - timeAt (-5.0));
}

constexpr int shortestComb = 1116, shortestRightComb = 1139;
} // namespace

TEST (ReverbModule, FirstWetSampleAtThePreDelayPlusTheShortestComb)
{
    struct Case { double rate; float preDelay; int preDelaySamples; };
    for (const auto& c : { Case { 44100.0, 0.0f, 0 }, Case { 44100.0, 40.0f, 4410 }, Case { 48000.0, 100.0f, 12000 },
                           Case { 96000.0, 20.0f, 4800 }, Case { 176400.0, 100.0f, 44100 }, Case { 192000.0, 100.0f, 48000 } })
    {
        Reverb r (c.rate, 100.0f, 2.0f, c.preDelay);
        const int comb = (int) ((float) (c.rate / 44100.0) * (float) shortestComb);
        const auto y = r.impulseResponse (c.preDelaySamples + comb + 10);
        EXPECT_EQ (firstNonZero (y, 0), c.preDelaySamples + comb) << c.rate << " Hz, pre-delay " << c.preDelay;
        // The four all-passes pass the comb output through straight at first; gain 0.015, wet 1/3.
        EXPECT_NEAR (y[(size_t) (c.preDelaySamples + comb)], 0.015f / 3.0f, 1.0e-6f);
    }
}

TEST (ReverbModule, OneNetworkTakesLeftAndRightInTurn)
{
    // Every call feeds the network, so with stereo input a comb of N samples answers after N / 2
    // frames, on the call of the side whose bank it belongs to.
    Reverb r (44100.0);
    std::array<std::vector<float>, 2> y;
    for (int i = 0; i < 700; ++i)
        for (int ch = 0; ch < 2; ++ch)
            y[(size_t) ch].push_back (r.run (i == 0 ? 1.0f : 0.0f, ch));
    EXPECT_EQ (firstNonZero (y[0], 0), shortestComb / 2);
    EXPECT_EQ (firstNonZero (y[1], 0), shortestRightComb / 2);
}

TEST (ReverbModule, DecayGrowsWithTail)
{
    const double rate = 44100.0;
    double previous = 0.0;
    for (const float tail : { 0.1f, 1.0f, 3.0f, 6.0f, 10.0f })
    {
        // Without damping each comb loses only its feedback per pass: T60 = 3 L / (rate log10 (1/g)).
        Reverb r (rate, 100.0f, tail, 0.0f, 100.0f);
        r.settle (rate);
        const double g = tail / 10.0 * 0.28 + 0.7;
        const double meanComb = 1378.0;
        const double expected = 3.0 * meanComb / (rate * std::log10 (1.0 / g));

        const double t60 = decayTime (r.impulseResponse ((int) (rate * expected * 0.7) + 20000), rate);
        EXPECT_NEAR (t60, expected, 0.08 * expected) << "tail " << tail;
        EXPECT_GT (t60, previous * 1.05) << "tail " << tail;
        previous = t60;
    }
}

TEST (ReverbModule, KnobsGiveTheNetworkFeedbackAndDamping)
{
    struct Case { float tail, diffuse, feedback, damping; };
    for (const auto& c : { Case { 10.0f, 70.0f, 0.98f, 0.12f }, Case { 0.1f, 70.0f, 0.7028f, 0.12f },
                           Case { 20.0f, 100.0f, 0.98f, 0.0f }, Case { 2.0f, 0.0f, 0.756f, 0.4f } })
    {
        Reverb r (44100.0, 100.0f, c.tail, 0.0f, c.diffuse);
        r.settle (44100.0);
        EXPECT_NEAR (r.reverb.getCombFeedback(), c.feedback, 1.0e-3f) << c.tail << " " << c.diffuse;
        EXPECT_NEAR (r.reverb.getCombDamping(), c.damping, 1.0e-3f) << c.tail << " " << c.diffuse;
    }
}

TEST (ReverbModule, MixSetsTheDryPartAndMixZeroLeavesOnlyTheGains)
{
    // At the impulse no wet signal has arrived yet: the result is the dry part alone,
    // out (m' (xin dry) + (1 - m') xin), with dry = (100 - mix) / 200 from the stored Mix.
    struct Case { float mix, inputDb, outputDb; };
    for (const auto& c : { Case { 0.0f, 6.0f, -3.0f }, Case { 30.0f, 0.0f, 0.0f }, Case { 50.0f, -6.0f, 0.0f },
                           Case { 100.0f, 0.0f, 6.0f } })
    {
        Reverb r (44100.0, c.mix);
        setKnob (r.reverb.frame, ParamIndex::reverbInput, c.inputDb);
        setKnob (r.reverb.frame, ParamIndex::reverbOutput, c.outputDb);
        const double m = c.mix / 100.0, dry = (100.0 - c.mix) / 200.0;
        const double expected = decibelsToGain (c.inputDb) * decibelsToGain (c.outputDb) * (m * dry + 1.0 - m);
        EXPECT_NEAR (r.run (0.5f, 0), 0.5 * expected, 1.0e-6) << "mix " << c.mix;
    }

    // Mix 0 leaves the network where it was: switched to 100 later, it answers as a fresh one.
    Reverb r (44100.0, 0.0f);
    for (int i = 0; i < 5000; ++i)
        r.run (0.3f, i & 1);
    setKnob (r.reverb.frame, ParamIndex::reverbMix, 100.0f);
    EXPECT_EQ (firstNonZero (r.impulseResponse (shortestComb + 10), 0), shortestComb);
}

TEST (ReverbModule, HighRatesKeepTheTuningAndThePreDelay)
{
    const double base = 44100.0;
    Reverb reference (base, 100.0f, 3.0f, 0.0f, 100.0f);
    reference.settle (base);
    const double referenceT60 = decayTime (reference.impulseResponse ((int) (base * 1.5)), base);

    for (const double rate : { 96000.0, 176400.0, 192000.0 })
    {
        Reverb r (rate, 100.0f, 3.0f, 100.0f, 100.0f);
        const float s = (float) (rate / base);
        EXPECT_EQ (r.reverb.getCombSize (1, 7), (int) (s * 1640.0f)) << rate;
        EXPECT_EQ (r.reverb.getAllpassSize (0, 0), (int) (s * 556.0f)) << rate;
        EXPECT_GE (r.reverb.getPreDelayCapacity(), (int) (0.25 * rate)) << rate;

        r.run (0.0f, 0);
        EXPECT_EQ (r.reverb.getPreDelaySamples(), (int) (0.25 * rate)) << rate;

        Reverb decay (rate, 100.0f, 3.0f, 0.0f, 100.0f);
        decay.settle (rate);
        EXPECT_NEAR (decayTime (decay.impulseResponse ((int) (rate * 1.5)), rate), referenceT60, 0.02 * referenceT60) << rate;
    }
}

TEST (ReverbModule, RunsOfAnyLengthMatchOneSampleAtATimeBitForBit)
{
    // The network works ahead over chunks of calls and keeps only those that took place: runs of
    // any length, the room and damping glides, a pre-delay glide, and the mix law skipping the
    // last samples of a long slice, where the Mix sweep reaches 0, must leave every sample, up to
    // the end of the slice and on into the next, as one call at a time leaves it.
    const double rate = 48000.0;
    const int len = 30000, sliceLength = 3000000, sliceEnd = 20000;
    auto positionAt = [&] (int k) { const int pos = (sliceLength - sliceEnd + k) % sliceLength; return SlicePosition { pos, sliceLength, pos, sliceLength }; };
    struct Change { int at; int param; float value; };
    const std::vector<Change> changes { { 7000, ParamIndex::reverbTail, 8.0f }, { 7000, ParamIndex::reverbDiffuse, 20.0f },
                                        { 16000, ParamIndex::reverbPreDelay, 60.0f }, { 23000, ParamIndex::reverbPreDelay, 5.0f } };
    const std::vector<int> runLengths { 512, 97, 1, 300, 2048, 3, 777 };

    for (const int channels : { 1, 2, 3 })
    {
        auto setUp = [&] (ReverbModule& m)
        {
            setKnob (m.frame, ParamIndex::reverbMix, 100.0f, 0.0f);
            setKnob (m.frame, ParamIndex::reverbInput, 3.0f, -6.0f);
            setKnob (m.frame, ParamIndex::reverbTail, 3.0f);
            setKnob (m.frame, ParamIndex::reverbPreDelay, 20.0f);
            setKnob (m.frame, ParamIndex::reverbDiffuse, 60.0f);
            m.prepare (spec (rate, channels));
        };
        ReverbModule whole, single;
        setUp (whole);
        setUp (single);

        std::vector<std::vector<float>> signal;
        juce::Random noise (3);
        for (int c = 0; c < channels; ++c)
        {
            signal.push_back (sine (220.0 * (c + 1), rate, len, 0.4f));
            for (auto& x : signal.back())
                x += 0.2f * (noise.nextFloat() - 0.5f);
        }
        auto wholeOut = signal;

        std::vector<float*> pointers ((size_t) channels);
        for (int i = 0, next = 0, r = 0; i < len; i = next, ++r)
        {
            for (const auto& ch : changes)
                if (ch.at == i)
                {
                    setKnob (whole.frame, ch.param, ch.value);
                    setKnob (single.frame, ch.param, ch.value);
                }
            next = std::min (len, i + runLengths[(size_t) r % runLengths.size()]);
            for (const auto& ch : changes)
                if (ch.at > i && ch.at < next)
                    next = ch.at;
            if (i < sliceEnd)
                next = std::min (next, sliceEnd);

            for (int c = 0; c < channels; ++c)
                pointers[(size_t) c] = wholeOut[(size_t) c].data() + i;
            ModuleRun run;
            run.channels = pointers.data();
            run.numChannels = channels;
            run.numSamples = next - i;
            run.start = positionAt (i);
            whole.process (run);

            for (int k = i; k < next; ++k)
                for (int c = 0; c < channels; ++c)
                {
                    const float y = processOneSample (single, signal[(size_t) c][(size_t) k], c, positionAt (k));
                    ASSERT_EQ (juce::String::toHexString (&y, 4), juce::String::toHexString (&wholeOut[(size_t) c][(size_t) k], 4))
                        << channels << " channels, channel " << c << " sample " << k;
                }
        }
        // The sweep's end is mix off: the input passes with only the gains.
        const float lastIn = signal[0][sliceEnd - 1];
        EXPECT_FLOAT_EQ (wholeOut[0][sliceEnd - 1], lastIn * decibelsToGain (3.0f - 9.0f * (float) (sliceLength - 1) / (float) sliceLength));
    }
}

namespace
{
// The pre-delay as the reverb defines it, on a ring of ringSize floats: the smoothed time gives
// a whole number of samples, each new count wraps the write position into the new delay, and a
// read lands wherever the ring then holds.
struct PreDelayModel
{
    PreDelayModel (double rate, int ringSize, float ms)
        : sampleRate ((float) rate), ring ((size_t) ringSize, 0.0f)
    {
        smoother.reset (rate, 0.15);
        smoother.setCurrentAndTargetValue (ms);
        setDelay (samplesFor (ms));
    }

    int samplesFor (float ms) const { return (int) (ms * sampleRate / 1000.0f); }

    void setDelay (int n)
    {
        lastCount = n;
        delay = std::clamp (n, 1, (int) ring.size() - 1);
        writeIndex %= delay;
    }

    float process (float x, float targetMs)
    {
        smoother.setTargetValue (targetMs);
        const int n = samplesFor (smoother.getNextValue());
        if (n != lastCount)
            setDelay (n);
        if (delay < 2)
            return x;
        const int size = (int) ring.size();
        const float r = ring[(size_t) ((writeIndex - delay + size) % size)];
        ring[(size_t) writeIndex] = x;
        writeIndex = (writeIndex + 1) % size;
        return r;
    }

    float sampleRate;
    std::vector<float> ring;
    juce::SmoothedValue<float> smoother;
    int delay = 1, writeIndex = 0, lastCount = -1;
};
} // namespace

TEST (ReverbModule, PreDelayMovesSoundThroughARingOf22050Samples)
{
    // While the pre-delay glides the reads land on older samples that depend on the ring's size.
    // The reverb must sound as a network fed through a 22,050-sample ring (wider only where 250 ms
    // needs more), which is the reverb with PreDelay 0 fed from the model above: with Mix 100 the
    // network's input is all that reaches the output.
    struct Case { double rate; int ring; };
    for (const auto& c : { Case { 44100.0, 22050 }, Case { 48000.0, 22050 }, Case { 96000.0, 24001 }, Case { 192000.0, 48001 } })
    {
        Reverb moving (c.rate, 100.0f, 3.0f, 10.0f), fed (c.rate, 100.0f, 3.0f, 0.0f);
        moving.settle (c.rate);
        fed.settle (c.rate);
        PreDelayModel model (c.rate, c.ring, 25.0f);

        juce::Random noise (11);
        const int frames = (int) (0.9 * c.rate), upAt = (int) (0.3 * c.rate), downAt = (int) (0.6 * c.rate);
        float preDelay = 10.0f;
        double largest = 0.0;
        for (int i = 0; i < frames; ++i)
        {
            if (i == upAt || i == downAt)
            {
                preDelay = i == upAt ? 100.0f : 20.0f;
                setKnob (moving.reverb.frame, ParamIndex::reverbPreDelay, preDelay);
            }
            if (i == downAt)
            {
                EXPECT_EQ (moving.reverb.getPreDelaySamples(), (int) (0.25 * c.rate)) << c.rate << ": 250 ms kept";
            }
            for (int ch = 0; ch < 2; ++ch)
            {
                const float x = noise.nextFloat() - 0.5f;
                const float y = moving.run (x, ch);
                ASSERT_EQ (y, fed.run (model.process (x, preDelay * 2.5f), ch)) << c.rate << " Hz, frame " << i << " channel " << ch;
                largest = std::max (largest, (double) std::abs (y));
            }
        }
        EXPECT_GT (largest, 0.01) << c.rate;
    }
}

namespace
{
// The whole reverb one call at a time, written out plainly: the smoothers, the pre-delay, both
// banks of combs and all-passes fed on every call, and the gained crossfade at 0 dB gains.
struct PlainReverb
{
    struct Delay
    {
        std::vector<float> buffer;
        int index = 0;
        float store = 0.0f;

        float next() const
        {
            const float y = buffer[(size_t) index];
            return std::abs (y) < 1.0e-37f ? 0.0f : y;
        }
        void put (float y) { buffer[(size_t) index] = y; index = (index + 1) % (int) buffer.size(); }
    };

    PlainReverb (double rate, float tail, float preDelay, float diffuse, float mixPercent)
        : sampleRate ((float) rate), preDelayLine (rate, 22050, preDelay * 2.5f)
    {
        const float s = sampleRate / 44100.0f;
        for (int side = 0; side < 2; ++side)
        {
            for (const int length : { 1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617 })
                combs[(size_t) side].push_back ({ std::vector<float> ((size_t) (int) (s * (float) (length + 23 * side)), 0.0f) });
            for (const int length : { 556, 441, 341, 225 })
                allpasses[(size_t) side].push_back ({ std::vector<float> ((size_t) (int) (s * (float) (length + 23 * side)), 0.0f) });
        }
        room.reset (rate, 0.1);
        damping.reset (rate, 0.1);
        room.setCurrentAndTargetValue (0.5f);
        damping.setCurrentAndTargetValue (0.5f);
        setCombs();
        set (tail, preDelay, diffuse, mixPercent);
    }

    void set (float tail, float preDelay, float diffuse, float mixPercent)
    {
        roomTarget = std::clamp (tail / 10.0f, 0.0f, 1.0f);
        dampingTarget = std::clamp ((100.0f - diffuse) / 100.0f, 0.0f, 1.0f);
        preDelayMs = preDelay * 2.5f;
        mix = mixPercent;
        wet = mix * 0.01f / 3.0f;
        dry = (100.0f - mix) * 0.01f * 0.5f;
    }

    void setCombs()
    {
        feedback = roomsize * 0.28f + 0.7f;
        damp1 = damp * 0.4f;
        damp2 = 1.0f - damp1;
    }

    float process (float x, int channel)
    {
        room.setTargetValue (roomTarget);
        damping.setTargetValue (dampingTarget);
        const float r = room.getNextValue(), d = damping.getNextValue();
        if (std::abs (roomsize - r) > 0.001f || std::abs (damp - d) > 0.001f)
        {
            roomsize = r;
            damp = d;
            setCombs();
        }
        const float v = preDelayLine.process (x, preDelayMs) * 0.015f;
        std::array<float, 2> out {};
        for (int side = 0; side < 2; ++side)
        {
            for (auto& c : combs[(size_t) side])
            {
                const float y = c.next();
                c.store = y * damp2 + c.store * damp1;
                if (std::abs (c.store) < 1.0e-37f)
                    c.store = 0.0f;
                c.put (v + c.store * feedback);
                out[(size_t) side] += y;
            }
            for (auto& a : allpasses[(size_t) side])
            {
                const float b = a.next();
                a.put (out[(size_t) side] + b * 0.5f);
                out[(size_t) side] = b - out[(size_t) side];
            }
        }
        const float m = mix / 100.0f;
        return 1.0f * ((1.0f - m) * x + m * (wet * out[(size_t) std::min (channel, 1)] + x * dry));
    }

    float sampleRate;
    PreDelayModel preDelayLine;
    std::array<std::vector<Delay>, 2> combs, allpasses;
    juce::SmoothedValue<float> room, damping;
    float roomTarget = 0.0f, dampingTarget = 0.0f, preDelayMs = 0.0f, mix = 0.0f, wet = 0.0f, dry = 0.0f;
    float roomsize = 0.5f, damp = 0.5f, feedback = 0.0f, damp1 = 0.0f, damp2 = 1.0f;
};
} // namespace

TEST (ReverbModule, MatchesThePlainReverbCallByCallBitForBit)
{
    // The glides after preparing, Tail and Diffuse moved while gliding and standing still, a
    // pre-delay move, in runs of many lengths: the network's chunks must sound as calls one by one.
    struct Move { double at; float tail, preDelay, diffuse; };
    const std::vector<Move> moves { { 0.25, 8.0f, 20.0f, 20.0f }, { 0.3, 5.0f, 20.0f, 20.0f }, { 0.5, 5.0f, 60.0f, 90.0f }, { 0.75, 2.0f, 60.0f, 90.0f } };
    for (const int channels : { 1, 2 })
    {
        const double rate = 48000.0;
        Reverb module (rate, 70.0f, 3.0f, 20.0f, 60.0f);
        PlainReverb plain (rate, 3.0f, 20.0f, 60.0f, 70.0f);
        juce::Random noise (5);
        const int frames = (int) rate;
        std::vector<std::vector<float>> block ((size_t) channels);
        std::vector<float*> pointers ((size_t) channels);
        for (int i = 0, r = 0; i < frames; ++r)
        {
            int n = std::min (frames - i, std::array<int, 5> { 512, 61, 1, 300, 1024 }[(size_t) r % 5]);
            for (const auto& m : moves)
            {
                const int at = (int) (m.at * rate);
                if (at == i)
                {
                    setKnob (module.reverb.frame, ParamIndex::reverbTail, m.tail);
                    setKnob (module.reverb.frame, ParamIndex::reverbPreDelay, m.preDelay);
                    setKnob (module.reverb.frame, ParamIndex::reverbDiffuse, m.diffuse);
                    plain.set (m.tail, m.preDelay, m.diffuse, 70.0f);
                }
                if (at > i)
                    n = std::min (n, at - i);
            }
            for (int c = 0; c < channels; ++c)
            {
                block[(size_t) c].resize ((size_t) n);
                for (auto& x : block[(size_t) c])
                    x = noise.nextFloat() - 0.5f;
                pointers[(size_t) c] = block[(size_t) c].data();
            }
            const auto input = block;
            ModuleRun run;
            run.channels = pointers.data();
            run.numChannels = channels;
            run.numSamples = n;
            run.start = ModuleRunner::steady;
            module.reverb.process (run);

            for (int k = 0; k < n; ++k)
                for (int c = 0; c < channels; ++c)
                    ASSERT_EQ (block[(size_t) c][(size_t) k], plain.process (input[(size_t) c][(size_t) k], c))
                        << channels << " channels, frame " << i + k << " channel " << c;
            i += n;
        }
    }
}
