#include <complex>
#include <gtest/gtest.h>
#include "ModuleRunner.h"
#include "ModuleSignals.h"
#include "engine/modules/PhaserModule.h"

using namespace ModuleSignals;

namespace
{
// Small-signal response of the phaser at a fixed coefficient k with n stages: the saturating
// input stage is 0.8 (x + 0.7 u) near zero, and u comes back one sample late, so
// u = 0.8 A x / (1 - 0.56 A z^-1) and y = x + m u.
double linearResponse (double k, int stages, double frequency, double rate, double mix)
{
    const std::complex<double> z1 = std::polar (1.0, -juce::MathConstants<double>::twoPi * frequency / rate);
    const auto a = std::pow ((z1 - k) / (1.0 - k * z1), stages);
    return std::abs (1.0 + mix * 0.8 * a / (1.0 - 0.56 * a * z1));
}

double restingCoefficient (double rate)
{
    const double w = 200.0 / (rate / 2.0);
    return (1.0 - w) / (1.0 + w);
}
} // namespace

// At Depth 0 the coefficient rests at the 200 Hz setting: the response, and so the notch, is
// that of n all-passes in the feedback loop. Order 0 and 1 both give one stage.
TEST (PhaserModule, RestingResponseAtDepthZero)
{
    const double rate = 44100.0;
    EXPECT_NEAR (restingCoefficient (rate), 0.982, 0.001);
    struct Case { float order; int stages; };
    for (const Case c : { Case { 0.0f, 1 }, Case { 1.0f, 1 }, Case { 2.0f, 2 }, Case { 5.0f, 5 } })
        for (double f : { 50.0, 150.0, 400.0, 1500.0, 6000.0 })
        {
            PhaserModule phaser;
            setKnob (phaser.frame, ParamIndex::phaserDepth, 0.0f);
            setKnob (phaser.frame, ParamIndex::phaserMix, 100.0f);
            setWhole (phaser.frame, ParamIndex::phaserOrder, c.order);
            phaser.prepare (spec (rate, 1));
            const auto out = ModuleRunner::runMono (phaser, sine (f, rate, 44100, 0.001f));
            const double gain = amplitudeAt (out, f, rate, 22050, 44100) / 0.001;
            EXPECT_NEAR (toDecibels (gain), toDecibels (linearResponse (restingCoefficient (rate), c.stages, f, rate, 1.0)), 0.2)
                << "order " << c.order << " at " << f << " Hz";
        }
}

// At Depth 100 the coefficient runs over the whole 200 Hz to 4000 Hz span once per LFO cycle;
// the right channel starts a quarter cycle ahead.
TEST (PhaserModule, SweepSpansTheRangeAtFullDepth)
{
    PhaserModule phaser;
    phaser.prepare (spec (48000.0, 2));
    const auto kOf = [] (double hz) { const double w = hz / 24000.0; return (1.0 - w) / (1.0 + w); };
    EXPECT_NEAR (phaser.coefficientFor (-1.0f, 100.0f), kOf (200.0), 1.0e-5);
    EXPECT_NEAR (phaser.coefficientFor (1.0f, 100.0f), kOf (4000.0), 1.0e-5);
    EXPECT_NEAR (phaser.coefficientFor (1.0f, 50.0f), kOf (2100.0), 1.0e-5);
    EXPECT_NEAR (phaser.coefficientFor (0.3f, 0.0f), kOf (200.0), 1.0e-5);
    EXPECT_FLOAT_EQ (phaser.getLfo (1).phase - phaser.getLfo (0).phase, juce::MathConstants<float>::halfPi);

    // A second of 2 Hz LFO at full depth: the dip moves, so the level of a 1 kHz tone changes
    // across the sweep, and the path stays bounded.
    setKnob (phaser.frame, ParamIndex::phaserDepth, 100.0f);
    setKnob (phaser.frame, ParamIndex::phaserRate, 2.0f);
    setKnob (phaser.frame, ParamIndex::phaserMix, 100.0f);
    const auto out = ModuleRunner::runMono (phaser, sine (1000.0, 48000.0, 48000, 0.5f));
    double lowest = 1.0e9, highest = 0.0;
    for (int start = 0; start < 48000; start += 2400)
    {
        const double a = amplitudeAt (out, 1000.0, 48000.0, start, start + 2400);
        lowest = std::min (lowest, a);
        highest = std::max (highest, a);
    }
    EXPECT_GT (toDecibels (highest / lowest), 3.0);
    EXPECT_LT (highest, 2.0);
}
