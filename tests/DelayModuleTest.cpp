#include <gtest/gtest.h>
#include "ModuleRunner.h"
#include "ModuleSignals.h"
#include "engine/modules/FastTanh.h"
#include "engine/modules/DelayModule.h"

using namespace ModuleSignals;

namespace
{
// A delay at full mix, unity gains and no ping-pong unless a case asks, prepared at the rate.
struct Delay
{
    Delay (double rate, float timeMs, float feedback, int channels = 2)
    {
        setKnob (delay.frame, ParamIndex::delayMix, 100.0f);
        setKnob (delay.frame, ParamIndex::delayTime, timeMs);
        setKnob (delay.frame, ParamIndex::delayFeedback, feedback);
        delay.prepare (spec (rate, channels));
    }

    void pingPong (bool rightFirst)
    {
        setWhole (delay.frame, ParamIndex::delayPingPong, 1.0f);
        setWhole (delay.frame, ParamIndex::delayPingPongDirection, rightFirst ? 1.0f : 0.0f);
    }

    float run (float x, int channel, SlicePosition pos = { 0, 1, 0, 1 })
    {
        return processOneSample (delay, x, channel, pos);
    }

    // An impulse of height a on the given channels of frame 0, then silence; the wet part of each
    // channel (the impulse itself removed).
    std::array<std::vector<float>, 2> impulse (float a, int frames, int channels)
    {
        std::array<std::vector<float>, 2> out;
        for (int i = 0; i < frames; ++i)
            for (int ch = 0; ch < channels; ++ch)
            {
                const float x = i == 0 ? a : 0.0f;
                out[(size_t) ch].push_back (run (x, ch) - x);
            }
        return out;
    }

    DelayModule delay;
};

struct Echo { int at; float level; };

std::vector<Echo> echoesOf (const std::vector<float>& wet)
{
    std::vector<Echo> found;
    for (int i = 0; i < (int) wet.size(); ++i)
        if (std::abs (wet[(size_t) i]) > 1.0e-7f)
            found.push_back ({ i, wet[(size_t) i] });
    return found;
}
} // namespace

TEST (DelayModule, EchoArrivesExactlyAfterTheDelayTime)
{
    struct Case { double rate; float ms; int samples; };
    for (const auto& c : { Case { 44100.0, 10.0f, 441 }, Case { 44100.0, 250.0f, 11025 }, Case { 48000.0, 1000.0f, 48000 },
                           Case { 44100.0, 2000.0f, 88200 }, Case { 96000.0, 62.5f, 6000 } })
    {
        Delay d (c.rate, c.ms, 0.0f);
        const auto wet = d.impulse (0.5f, 2 * c.samples + 10, 1);
        const auto echoes = echoesOf (wet[0]);
        // Feedback 0 still leaves one echo, at 0.7 of the input through the saturation.
        ASSERT_EQ (echoes.size(), 1u) << c.ms << " ms at " << c.rate;
        EXPECT_EQ (echoes[0].at, c.samples) << c.ms << " ms at " << c.rate;
        EXPECT_NEAR (echoes[0].level, std::tanh (0.7f * 0.5f), 1.0e-6f);
    }
}

// A host that prepares again at another rate (a new interface rate, an offline bounce) gets its
// echo at the new rate's count of samples, with the Time knob left where it was, plain or
// ping-pong.
TEST (DelayModule, EchoFollowsTheRateOfANewPreparation)
{
    for (const bool pingPong : { false, true })
    {
        Delay d (44100.0, 10.0f, 0.0f);
        if (pingPong)
            d.pingPong (false);
        ASSERT_EQ (echoesOf (d.impulse (0.5f, 1000, 2)[0]).front().at, 441);
        for (const auto& [rate, samples] : { std::pair { 48000.0, 480 }, std::pair { 96000.0, 960 }, std::pair { 44100.0, 441 } })
        {
            d.delay.prepare (spec (rate, 2));
            const auto echoes = echoesOf (d.impulse (0.5f, 2000, 2)[0]);
            ASSERT_FALSE (echoes.empty());
            EXPECT_EQ (echoes.front().at, samples) << rate << (pingPong ? " Hz, ping-pong" : " Hz");
        }
    }
}

TEST (DelayModule, SuccessiveEchoesFallByTheFeedback)
{
    const int d = 441; // 10 ms at 44.1 kHz
    for (const float fb : { 0.1f, 0.3f, 0.6f, 0.95f })
    {
        Delay delay (44100.0, 10.0f, fb);
        const float a = 0.8f;
        const auto echoes = echoesOf (delay.impulse (a, 6 * d + 1, 1)[0]);
        ASSERT_EQ (echoes.size(), 6u) << fb;

        // Each pass through the loop is fb times the last echo, through tanh (0.7 x).
        double expected = std::tanh (0.7 * a);
        for (size_t k = 0; k < echoes.size(); ++k)
        {
            EXPECT_EQ (echoes[k].at, (int) (k + 1) * d) << fb;
            EXPECT_NEAR (echoes[k].level, expected, 2.0e-6 * (double) (k + 1)) << "feedback " << fb << " echo " << k;
            expected = std::tanh (0.7 * fb * expected);
        }
    }
}

// The line holds just the longest Time: at its end, with feedback, every echo still comes back
// whole and on time.
TEST (DelayModule, LongestTimeRepeatsWholeAtEveryRate)
{
    for (const double rate : { 22050.0, 44100.0, 48000.0, 96000.0 })
    {
        const auto d = (int) (2.0 * rate);
        Delay delay (rate, 2000.0f, 0.5f);
        const auto echoes = echoesOf (delay.impulse (0.8f, 3 * d + 1, 1)[0]);
        ASSERT_EQ (echoes.size(), 3u) << rate;

        double expected = std::tanh (0.7 * 0.8);
        for (size_t k = 0; k < echoes.size(); ++k)
        {
            EXPECT_EQ (echoes[k].at, (int) (k + 1) * d) << rate << " echo " << k;
            EXPECT_NEAR (echoes[k].level, expected, 2.0e-6 * (double) (k + 1)) << rate << " echo " << k;
            expected = std::tanh (0.7 * 0.5 * expected);
        }
    }
}

TEST (DelayModule, PingPongAlternatesSidesInDirectionOrder)
{
    const int d = 441;
    const float a = 0.5f, fb = 0.5f;
    const double e1 = std::tanh (0.7 * a), e2 = std::tanh (0.7 * fb * e1), e3 = std::tanh (0.7 * fb * e2);

    // The side that takes the input echoes first; the other side is fed one delay later. The
    // left line hears the right line's echo one frame late, as the left channel runs first.
    struct Case { bool rightFirst; std::vector<Echo> left, right; };
    const Case cases[] = {
        { false, { { d, (float) e1 }, { 3 * d + 1, (float) e3 } }, { { 2 * d, (float) e2 } } },
        { true, { { 2 * d + 1, (float) e2 } }, { { d, (float) e1 }, { 3 * d + 1, (float) e3 } } },
    };

    for (const auto& c : cases)
    {
        Delay delay (44100.0, 10.0f, fb);
        delay.pingPong (c.rightFirst);
        const auto wet = delay.impulse (a, 4 * d, 2);
        for (int ch = 0; ch < 2; ++ch)
        {
            const auto got = echoesOf (wet[(size_t) ch]);
            const auto& want = ch == 0 ? c.left : c.right;
            ASSERT_EQ (got.size(), want.size()) << "right first " << c.rightFirst << " channel " << ch;
            for (size_t k = 0; k < want.size(); ++k)
            {
                EXPECT_EQ (got[k].at, want[k].at) << "right first " << c.rightFirst << " channel " << ch;
                EXPECT_NEAR (got[k].level, want[k].level, 1.0e-6f) << "right first " << c.rightFirst << " channel " << ch;
            }
        }
    }
}

TEST (DelayModule, MonoPingPongFallsBackToPlainFeedback)
{
    const int d = 441;
    for (const bool rightFirst : { false, true })
    {
        Delay delay (44100.0, 10.0f, 0.5f, 1);
        delay.pingPong (rightFirst);
        const auto echoes = echoesOf (delay.impulse (0.5f, 3 * d + 1, 1)[0]);
        ASSERT_EQ (echoes.size(), 3u) << rightFirst;
        EXPECT_EQ (echoes[0].at, d);
        EXPECT_EQ (echoes[2].at, 3 * d);
        EXPECT_NEAR (echoes[1].level, std::tanh (0.7 * 0.5 * echoes[0].level), 1.0e-6);
    }
}

TEST (DelayModule, TimeSweepsToItsTwinOverASlice)
{
    // A slow ramp through the line: at Feedback 0 the wet sample is tanh (0.7 k (n - D)), so the
    // delay each sample read at can be recovered from the output.
    const double rate = 48000.0;
    const int slice = 9600;
    DelayModule delay;
    setKnob (delay.frame, ParamIndex::delayMix, 100.0f);
    setKnob (delay.frame, ParamIndex::delayTime, 50.0f, 150.0f);
    setKnob (delay.frame, ParamIndex::delayFeedback, 0.0f);
    delay.prepare (spec (rate, 1));

    const double k = 2.0e-5;
    std::vector<double> measured;
    for (int n = 0; n < slice; ++n)
    {
        const float x = (float) (k * n);
        const float y = processOneSample (delay, x, 0, { n, slice, n, slice });
        measured.push_back (n - std::atanh ((double) (y - x)) / 0.7 / k);
    }

    for (const int n : { 7300, 8000, 8800, 9599 })
    {
        const double p = (double) n / slice;
        const double expected = (50.0 + 100.0 * p) * rate / 1000.0;
        EXPECT_NEAR (measured[(size_t) n], expected, 0.05) << "sample " << n;
    }
}

TEST (DelayModule, FullScaleNoiseAtMostFeedbackStaysBoundedForMinutes)
{
    Delay delay (48000.0, 10.0f, 0.95f);
    setKnob (delay.delay.frame, ParamIndex::delayInput, 24.0f);
    setKnob (delay.delay.frame, ParamIndex::delayFeedback, 0.95f);
    juce::Random r (3);
    const float inGain = decibelsToGain (24.0f);
    float peakWet = 0.0f;
    // Two minutes of one side: each line is its own loop.
    for (int i = 0; i < 48000 * 120; ++i)
    {
        const float x = r.nextFloat() * 2.0f - 1.0f;
        const float wet = delay.run (x, 0) - inGain * x;
        ASSERT_TRUE (std::isfinite (wet)) << i;
        peakWet = std::max (peakWet, std::abs (wet));
    }
    // The saturation holds what circulates to +-1.
    EXPECT_LE (peakWet, 1.0f + 1.0e-5f);
}

TEST (DelayModule, NotANumberDoesNotCirculate)
{
    Delay delay (44100.0, 10.0f, 0.9f);
    delay.run (std::numeric_limits<float>::quiet_NaN(), 0);
    for (int i = 1; i < 441 * 20; ++i)
        ASSERT_TRUE (std::isfinite (delay.run (0.1f, 0))) << i;
}

namespace
{
// The echo as JUCE's linear delay line gives it, one call at a time: the law the module's
// stretches of samples must keep, with unity gains.
struct PlainDelay
{
    PlainDelay (double sampleRate, int numChannels) : rate ((float) sampleRate), channels (numChannels)
    {
        for (auto& line : lines)
        {
            line.prepare ({ sampleRate, 512, 1 });
            line.setMaximumDelayInSamples ((int) std::ceil (2.0 * sampleRate) + 2);
        }
    }

    float process (float x, int channel, float timeMs, float fb, float mix, bool pingPong, bool rightFirst)
    {
        if (std::abs (mix) < 0.001f)
            return x;
        auto saturate = [] (float v) { const float y = fastTanh (0.7f * v); return std::isfinite (y) ? y : 0.0f; };
        const float samples = std::max (timeMs / 1000.0f * rate, 1.0f);
        auto& line = lines[(size_t) channel];
        float delayed = 0.0f;
        if (! pingPong || channels < 2)
        {
            line.setDelay (samples);
            delayed = line.popSample (0, -1.0f);
            line.pushSample (0, saturate (x + fb * delayed));
        }
        else
        {
            for (auto& l : lines)
                l.setDelay (samples);
            delayed = line.popSample (0, -1.0f);
            const bool takesInput = (channel == 0) != rightFirst;
            line.pushSample (0, saturate ((takesInput ? x : 0.0f) + fb * last[(size_t) (1 - channel)]));
            last[(size_t) channel] = delayed;
        }
        return x + mix / 100.0f * delayed;
    }

    float rate;
    int channels;
    std::array<juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear>, 2> lines;
    std::array<float, 2> last {};
};
} // namespace

// Time, Feedback and Mix sweeping over slices (the mix starting at 0, so the lines stand still
// at first), in runs of many lengths, plain and ping-pong both ways, echoes longer and (at a low
// rate) shorter than the stretches the module works in: every sample as the plain delay line's
// calls give it, bit for bit.
TEST (DelayModule, SweepsMatchThePlainDelayLineBitForBit)
{
    struct Case { double rate; int channels; bool pingPong, rightFirst; float timeFrom, timeTo; };
    for (const Case c : { Case { 48000.0, 2, false, false, 10.0f, 40.0f }, Case { 48000.0, 2, true, false, 30.0f, 10.0f },
                          Case { 44100.0, 2, true, true, 12.0f, 14.0f }, Case { 2000.0, 2, false, false, 10.0f, 60.0f },
                          Case { 2000.0, 2, true, true, 60.0f, 10.0f }, Case { 48000.0, 1, true, false, 10.0f, 20.0f } })
    {
        DelayModule delay;
        setKnob (delay.frame, ParamIndex::delayMix, 0.0f, 100.0f);
        setKnob (delay.frame, ParamIndex::delayTime, c.timeFrom, c.timeTo);
        setKnob (delay.frame, ParamIndex::delayFeedback, 0.95f, 0.2f);
        setWhole (delay.frame, ParamIndex::delayPingPong, c.pingPong ? 1.0f : 0.0f);
        setWhole (delay.frame, ParamIndex::delayPingPongDirection, c.rightFirst ? 1.0f : 0.0f);
        delay.prepare (spec (c.rate, c.channels));
        PlainDelay plain (c.rate, c.channels);

        const int slice = (int) (0.1 * c.rate), total = 5 * slice;
        std::vector<std::vector<float>> signal;
        for (int ch = 0; ch < c.channels; ++ch)
            signal.push_back (sine (220.0 * (ch + 1), c.rate, total, 0.8f));
        const auto input = signal;
        ModuleRunner::runInSlices (delay, signal, slice, { 512, 61, 1, 300, 64, 7 });

        for (int i = 0; i < total; ++i)
        {
            const float p = getFollowProgress (followStutter, { i % slice, slice, i % slice, slice });
            for (int ch = 0; ch < c.channels; ++ch)
            {
                const float expected = plain.process (input[(size_t) ch][(size_t) i], ch, getModulatedValue (c.timeFrom, c.timeTo, p),
                                                      getModulatedValue (0.95f, 0.2f, p), getModulatedValue (0.0f, 100.0f, p), c.pingPong, c.rightFirst);
                ASSERT_EQ (signal[(size_t) ch][(size_t) i], expected) << c.rate << " Hz, ping-pong " << c.pingPong << c.rightFirst << ", "
                                                                      << c.channels << " channel(s), sample " << i << " channel " << ch;
            }
        }
    }
}
