#include <gtest/gtest.h>
#include "ModuleRunner.h"
#include "ModuleSignals.h"
#include "engine/modules/BiquadStage.h"
#include "engine/modules/SpreadModule.h"

using namespace ModuleSignals;

namespace
{
// Frames of the signal; an impulse on every channel at frame `at`, after the 20 ms glides.
std::vector<std::vector<float>> impulses (int channels, int frames, int at)
{
    std::vector<std::vector<float>> s ((size_t) channels, std::vector<float> ((size_t) frames, 0.0f));
    for (auto& c : s)
        c[(size_t) at] = 1.0f;
    return s;
}

int firstBeyond (const std::vector<float>& s, int from, float threshold)
{
    for (int i = from; i < (int) s.size(); ++i)
        if (std::abs (s[(size_t) i]) > threshold)
            return i;
    return -1;
}
} // namespace

// The mid arrives delayed by 2 ms (Width 0) to 8.5 ms (Width 100) worth of calls: added on the
// left, taken from the right; stereo calls twice per frame, so frames see half of it.
TEST (SpreadModule, DelayedMidAfterTheGlide)
{
    const double rate = 48000.0;
    struct Case { float width; int channels; int delayFrames; };
    for (const Case c : { Case { 0.0f, 1, 96 }, Case { 100.0f, 1, 408 }, Case { 0.0f, 2, 48 }, Case { 100.0f, 2, 204 } })
    {
        SpreadModule spread;
        setKnob (spread.frame, ParamIndex::spreadWidth, c.width);
        setKnob (spread.frame, ParamIndex::spreadMix, 100.0f);
        spread.prepare (spec (rate, c.channels));

        const int at = 2000;
        auto s = impulses (c.channels, 3000, at);
        ModuleRunner::run (spread, s);

        const int arrival = firstBeyond (s[0], at + 1, 0.2f);
        EXPECT_EQ (arrival, at + c.delayFrames) << "width " << c.width << ", " << c.channels << " channel(s)";
        if (c.channels == 1)
        {
            EXPECT_NEAR (s[0][(size_t) arrival], 1.0f, 0.01f);
        }
        else
        {
            // Channel 0's call sees the right channel's previous input: half the mid on the left.
            EXPECT_NEAR (s[0][(size_t) arrival], 0.5f, 0.01f);
            EXPECT_NEAR (s[1][(size_t) arrival], -1.0f, 0.01f);
        }
    }
}

// After prepare Width and Mix rise from 0 over 20 ms of calls; at Mix 0 only the gains remain.
TEST (SpreadModule, MixGlidesFromZeroAndZeroMixPassesTheGainedInput)
{
    SpreadModule spread;
    setKnob (spread.frame, ParamIndex::spreadWidth, 0.0f);
    setKnob (spread.frame, ParamIndex::spreadMix, 100.0f);
    spread.prepare (spec (48000.0, 1));
    auto early = impulses (1, 2000, 0);
    ModuleRunner::run (spread, early);
    // Mid arrives after 96 calls, while the mix has glided to 96 / 960 of the way.
    EXPECT_NEAR (early[0][96], 0.1f, 0.01f);

    SpreadModule off;
    setKnob (off.frame, ParamIndex::spreadMix, 0.0f);
    setKnob (off.frame, ParamIndex::spreadOutput, -6.0f);
    off.prepare (spec (48000.0, 2));
    auto s = impulses (2, 2000, 1500);
    ModuleRunner::run (off, s);
    EXPECT_NEAR (s[0][1500], std::pow (10.0f, -0.3f), 1.0e-6f);
    EXPECT_NEAR (s[1][1600], 0.0f, 1.0e-6f);
}

namespace
{
// The spread as JUCE's smoothers and linear delay line give it, one call at a time from a fresh
// preparation, with unity gains: the law the module's stretches of calls must keep.
struct PlainSpread
{
    PlainSpread (double sampleRate, float width, float mix) : rate ((float) sampleRate)
    {
        for (auto [smoother, value] : { std::pair { &widthSmoother, width }, std::pair { &mixSmoother, mix } })
        {
            smoother->reset (sampleRate, 0.02);
            smoother->setCurrentAndTargetValue (0.0f);
            smoother->setCurrentAndTargetValue (smoother->getTargetValue());
            smoother->reset (sampleRate, 0.02);
            smoother->setTargetValue (value);
        }
        line.prepare ({ sampleRate, 512, 1 });
        line.setMaximumDelayInSamples ((int) (0.03 * sampleRate));
        line.setDelay (delayOf (widthSmoother.getNextValue()));
        highPass.prepare();
        highPass.setSecondOrder (juce::dsp::IIR::ArrayCoefficients<float>::makeHighPass (rate, 10.0f, juce::MathConstants<float>::sqrt2 * 0.5f));
    }

    float delayOf (float width) const { return (width / 100.0f * 0.5f * 0.013f + 0.002f) * rate; }

    void startFrame (float width, float mix)
    {
        widthSmoother.setTargetValue (width);
        mixSmoother.setTargetValue (mix);
    }

    float process (float xin, int channel)
    {
        const auto c = (size_t) std::clamp (channel, 0, 1);
        latest[c] = xin;
        seen[c] = 1;
        const float h = highPass.processSample ((latest[0] + latest[1]) / (float) (seen[0] + seen[1]));
        line.setDelay (delayOf (widthSmoother.getNextValue()));
        line.pushSample (0, h);
        const float delayed = line.popSample (0);
        const float m = mixSmoother.getNextValue() / 100.0f;
        const float wet = (channel & 1) != 0 ? xin - delayed : xin + delayed;
        return (1.0f - m) * xin + m * wet;
    }

    float rate;
    juce::SmoothedValue<float> widthSmoother, mixSmoother;
    juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear> line;
    BiquadStage highPass;
    std::array<float, 2> latest {};
    std::array<int, 2> seen {};
};
} // namespace

// Width and Mix sweeping over slices as their smoothers chase them, in runs of many lengths,
// mono and stereo: every sample as the plain smoothers and delay line give it, bit for bit.
TEST (SpreadModule, SweepsMatchThePlainDelayLineBitForBit)
{
    for (const double rate : { 48000.0, 44100.0 })
        for (const int channels : { 1, 2 })
        {
            SpreadModule spread;
            setKnob (spread.frame, ParamIndex::spreadWidth, 0.0f, 100.0f);
            setKnob (spread.frame, ParamIndex::spreadMix, 100.0f, 20.0f);
            spread.prepare (spec (rate, channels));
            PlainSpread plain (rate, 0.0f, 100.0f);

            const int slice = (int) (0.05 * rate), total = 6 * slice;
            std::vector<std::vector<float>> signal;
            for (int ch = 0; ch < channels; ++ch)
                signal.push_back (sine (180.0 * (ch + 2), rate, total, 0.8f));
            const auto input = signal;
            ModuleRunner::runInSlices (spread, signal, slice, { 512, 61, 1, 300, 64, 7 });

            for (int i = 0; i < total; ++i)
            {
                const float p = getFollowProgress (followStutter, { i % slice, slice, i % slice, slice });
                plain.startFrame (getModulatedValue (0.0f, 100.0f, p), getModulatedValue (100.0f, 20.0f, p));
                for (int ch = 0; ch < channels; ++ch)
                    ASSERT_EQ (signal[(size_t) ch][(size_t) i], plain.process (input[(size_t) ch][(size_t) i], ch))
                        << rate << " Hz, " << channels << " channel(s), sample " << i << " channel " << ch;
            }
        }
}
