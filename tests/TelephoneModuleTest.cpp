#include <gtest/gtest.h>
#include "ModuleRunner.h"
#include "ModuleSignals.h"
#include "engine/modules/DesignLimits.h"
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

// While Peak sweeps, the band is worked a stretch of samples at a time with each new Peak
// designed once for both channels; it must give, bit for bit, what redesigning the three
// filters for every sample's Peak gives, sample by sample. Sweeps past either end repeat the
// clamped designs; a sweep down runs the other way; at 8 kHz the low-pass edge meets the design
// ceiling.
TEST (TelephoneModule, SweepingPeakGivesTheSampleBySampleLawExactly)
{
    using Design = juce::dsp::IIR::ArrayCoefficients<float>;
    const int len = 7000, slices = 2;
    struct Sweep { double rate; float value, range; };
    for (const auto sweep : { Sweep { 48000.0, 10.0f, 90.0f }, Sweep { 48000.0, -40.0f, 140.0f }, Sweep { 48000.0, 100.0f, 0.0f },
                              Sweep { 44100.0, 10.0f, 90.0f }, Sweep { 8000.0, 100.0f, -20.0f } })
    {
        const double rate = sweep.rate;
        TelephoneModule phone;
        setKnob (phone.frame, ParamIndex::telephonePeak, sweep.value, sweep.range);
        setKnob (phone.frame, ParamIndex::telephoneMix, 100.0f);
        phone.prepare (spec (rate, 2));

        std::vector<std::vector<float>> channels;
        for (int c = 0; c < 2; ++c)
        {
            auto signal = sine (700.0 + 1900.0 * c, rate, len * slices, 0.5f);
            const auto high = sine (3100.0 - 600.0 * c, rate, len * slices, 0.4f);
            for (size_t i = 0; i < signal.size(); ++i)
                signal[i] += high[i];
            channels.push_back (signal);
        }
        const auto input = channels;
        ModuleRunner::runInSlices (phone, channels, len, { 437 });

        for (size_t c = 0; c < 2; ++c)
        {
            std::array<BiquadStage, 3> band;
            for (auto& stage : band)
                stage.prepare();
            int mismatches = 0;
            for (int i = 0; i < len * slices; ++i)
            {
                const float p = (float) (i % len) / (float) len;
                const float t = juce::jlimit (0.0f, 100.0f, sweep.value + (sweep.range - sweep.value) * p) * 0.01f;
                band[0].setSecondOrder (Design::makeHighPass (rate, belowDesignCeiling (570.0f + 1140.0f * t, rate), 1.1f + 2.2f * t));
                band[1].setSecondOrder (Design::makePeakFilter (rate, 1200.0f, 1.8f + 3.6f * t, decibelsToGain (-0.75f - 1.5f * t)));
                band[2].setSecondOrder (Design::makeLowPass (rate, belowDesignCeiling (4400.0f - 2200.0f * t, rate), 1.1f + 2.2f * t));
                const float x = input[c][(size_t) i];
                const float wet = band[2].processSample (band[1].processSample (band[0].processSample (x)));
                if (channels[c][(size_t) i] != mixLaw<MixLaw::wetSideOutput> (x, x, wet, 1.0f, 1.0f) && mismatches++ < 3)
                    ADD_FAILURE() << rate << " Hz, sweep " << sweep.value << " to " << sweep.range << ", channel " << c << " sample " << i;
            }
            EXPECT_EQ (mismatches, 0) << rate << " Hz, sweep " << sweep.value << " to " << sweep.range;
        }
    }
}
