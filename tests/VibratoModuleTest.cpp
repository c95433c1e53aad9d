#include <memory>
#include <gtest/gtest.h>
#include "ModuleRunner.h"
#include "ModuleSignals.h"
#include "engine/modules/VibratoModule.h"

using namespace ModuleSignals;

namespace
{
std::unique_ptr<VibratoModule> makeVibrato (float rate, float depth, double sampleRate, int channels)
{
    auto vibrato = std::make_unique<VibratoModule>();
    setKnob (vibrato->frame, ParamIndex::vibratoRate, rate);
    setKnob (vibrato->frame, ParamIndex::vibratoDepth, depth);
    setKnob (vibrato->frame, ParamIndex::vibratoMix, 100.0f);
    vibrato->prepare (spec (sampleRate, channels));
    return vibrato;
}
} // namespace

// Depth 0 reads the sample just written: the module is transparent at unity gains.
TEST (VibratoModule, DepthZeroIsTransparent)
{
    auto vibrato = makeVibrato (5.0f, 0.0f, 48000.0, 2);
    std::vector<std::vector<float>> s (2, sine (440.0, 48000.0, 5000, 0.7f));
    const auto input = s;
    ModuleRunner::run (*vibrato, s);
    EXPECT_EQ (s, input);
}

// On a ramp the wet sample tells the delay read: at Depth 100 and 1 Hz it starts at half of
// 50 ms, spans 0 to 50 ms and repeats once a second.
TEST (VibratoModule, DelaySweepAtFullDepth)
{
    const double rate = 44100.0;
    auto vibrato = makeVibrato (1.0f, 100.0f, rate, 1);
    std::vector<float> ramp (100000);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = (float) i / 65536.0f;
    const auto out = ModuleRunner::runMono (*vibrato, ramp);

    const auto delayAt = [&] (int n) { return (double) n - (double) out[(size_t) n] * 65536.0; };
    double lowest = 1.0e9, highest = -1.0e9;
    for (int n = 2300; n < 2300 + 44100; ++n)
    {
        lowest = std::min (lowest, delayAt (n));
        highest = std::max (highest, delayAt (n));
        const double expected = (std::sin (juce::MathConstants<double>::twoPi * n / rate) + 1.0) * 0.5 * 0.05 * rate;
        ASSERT_NEAR (delayAt (n), expected, 15.0) << n; // the float phase drifts a little over a second
    }
    EXPECT_NEAR (lowest, 0.0, 0.5);
    EXPECT_NEAR (highest, 2205.0, 0.5);
}

// A mono preparation already holds both channels, so nothing grows while playing.
TEST (VibratoModule, MonoPreparationHoldsTwoChannels)
{
    auto vibrato = makeVibrato (1.0f, 50.0f, 48000.0, 1);
    EXPECT_EQ (vibrato->getBufferChannels(), 2);
    EXPECT_EQ (vibrato->getBufferSize(), 48000 + 512);
}
