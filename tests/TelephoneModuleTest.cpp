#include <gtest/gtest.h>
#include "ModuleRunner.h"
#include "ModuleSignals.h"
#include "engine/modules/TelephoneModule.h"

using namespace ModuleSignals;

namespace
{
// Magnitude of the three-filter band for a Peak value, from the designs in double precision.
double bandMagnitude (double peak, double frequency, double rate)
{
    using C = juce::dsp::IIR::Coefficients<double>;
    const double t = juce::jlimit (0.0, 100.0, peak) * 0.01;
    return C::makeHighPass (rate, 570.0 + 1140.0 * t, 1.1 + 2.2 * t)->getMagnitudeForFrequency (frequency, rate)
         * C::makePeakFilter (rate, 1200.0, 1.8 + 3.6 * t, std::pow (10.0, 0.05 * (-0.75 - 1.5 * t)))->getMagnitudeForFrequency (frequency, rate)
         * C::makeLowPass (rate, 4400.0 - 2200.0 * t, 1.1 + 2.2 * t)->getMagnitudeForFrequency (frequency, rate);
}

double measuredGain (float peak, float mix, double frequency, double rate)
{
    TelephoneModule phone;
    setKnob (phone.frame, ParamIndex::telephonePeak, peak);
    setKnob (phone.frame, ParamIndex::telephoneMix, mix);
    phone.prepare (spec (rate, 1));
    const int n = (int) rate;
    const auto out = ModuleRunner::runMono (phone, sine (frequency, rate, n, 0.25f));
    return amplitudeAt (out, frequency, rate, n / 2, n) / 0.25;
}
} // namespace

// The band at full mix is the high-pass, bell and low-pass in series, for either end of Peak.
TEST (TelephoneModule, BandFollowsTheDesigns)
{
    const double rate = 48000.0;
    for (float peak : { 0.0f, 100.0f, 50.0f, -20.0f, 130.0f })
        for (double f : { 300.0, 800.0, 1200.0, 2000.0, 3000.0, 6000.0 })
            EXPECT_NEAR (toDecibels (measuredGain (peak, 100.0f, f, rate)), toDecibels (bandMagnitude (peak, f, rate)), 0.1)
                << "peak " << peak << " at " << f << " Hz";
}

// Channels above the second pass untouched; the low ones are filtered.
TEST (TelephoneModule, OnlyTheFirstTwoChannelsAreFiltered)
{
    TelephoneModule phone;
    setKnob (phone.frame, ParamIndex::telephoneMix, 100.0f);
    phone.prepare (spec (48000.0, 3));
    std::vector<std::vector<float>> channels (3, sine (100.0, 48000.0, 4800, 0.5f));
    const auto input = channels[2];
    ModuleRunner::run (phone, channels);
    EXPECT_EQ (channels[2], input);
    EXPECT_LT (amplitudeAt (channels[0], 100.0, 48000.0, 2400, 4800), 0.05);
}
