#include <gtest/gtest.h>
#include "ModuleRunner.h"
#include "ModuleSignals.h"
#include "engine/modules/DeesserModule.h"

using namespace ModuleSignals;

// A high tone whose envelope L is above the threshold T leaves at T + (L - T) / 4; below it, and
// for a low tone, the bands sum back to the input's level.
TEST (DeesserModule, TurnsTheHighBandDownByThreeQuartersOfItsExcess)
{
    const double rate = 48000.0;
    struct Case { double tone; float levelDb, thresholdDb; };
    const Case cases[] = {
        { 8000.0, -12.0f, -20.0f }, { 8000.0, -12.0f, -16.0f }, { 8000.0, -6.0f, -30.0f },
        { 8000.0, -30.0f, -20.0f }, // under the threshold
        { 200.0, -6.0f, -40.0f },   // low band: never reduced
    };
    for (const auto& c : cases)
    {
        DeesserModule deesser;
        setKnob (deesser.frame, ParamIndex::deesserFreq, 2000.0f);
        setKnob (deesser.frame, ParamIndex::deesserThreshold, c.thresholdDb);
        setKnob (deesser.frame, ParamIndex::deesserMix, 100.0f);
        deesser.prepare (spec (rate, 1));
        const float amplitude = (float) std::pow (10.0, c.levelDb / 20.0);
        const auto out = ModuleRunner::runMono (deesser, sine (c.tone, rate, 24000, amplitude));
        const double change = toDecibels (amplitudeAt (out, c.tone, rate, 12000, 24000) / amplitude);
        const double envelopeDb = toDecibels (deesser.getEnvelope (0));
        const double expected = std::min (0.75 * (c.thresholdDb - envelopeDb), 0.0);
        if (c.tone > 2000.0)
        {
            EXPECT_GT (envelopeDb, c.levelDb - 2.0); // the envelope rides near the tone's peaks
        }
        EXPECT_NEAR (change, expected, 0.3) << c.tone << " Hz at " << c.levelDb << " dB, threshold " << c.thresholdDb;
    }
}

// The gain law itself: 1 at or below the threshold, 10^(0.75 (T - L) / 20) above it.
TEST (DeesserModule, GainLaw)
{
    DeesserModule deesser;
    deesser.prepare (spec (44100.0, 2));
    struct Case { float envelope, threshold; double expected; };
    for (const Case c : { Case { 0.1f, -20.0f, 1.0 }, Case { 1.0f, -20.0f, std::pow (10.0, -0.75) }, Case { 0.0f, -50.0f, 1.0 },
                          Case { 0.5f, 0.0f, 1.0 } })
        EXPECT_NEAR (deesser.computeGain (0, c.envelope, c.threshold), c.expected, 1.0e-5);
    EXPECT_EQ (deesser.computeGain (2, 1.0f, -50.0f), 1.0f);
}

// While its knobs sweep the de-esser works a stretch of samples at a time; it must give, bit for
// bit, what the law gives sample by sample: each channel's smoothers take the swept knobs as
// targets, the crossover is redesigned for every new frequency and the threshold's level for
// every new threshold. Both channels from one reset glide alike; when channel 0 has run alone
// first (lead samples), their smoothers differ and each channel glides on its own.
TEST (DeesserModule, SweepingKnobsGiveTheSampleBySampleLawExactly)
{
    const double rate = 48000.0;
    const int len = 9000, slices = 3;
    struct SweptKnob { int index; float value, range; };
    const SweptKnob freq { ParamIndex::deesserFreq, 1500.0f, 9000.0f }, threshold { ParamIndex::deesserThreshold, -10.0f, -45.0f };

    for (int lead : { 0, 5000 })
    {
        DeesserModule deesser;
        setKnob (deesser.frame, freq.index, freq.value, freq.range);
        setKnob (deesser.frame, threshold.index, threshold.value, threshold.range);
        setKnob (deesser.frame, ParamIndex::deesserMix, 100.0f);
        deesser.prepare (spec (rate, 2));

        std::vector<std::vector<float>> channels;
        for (int c = 0; c < 2; ++c)
        {
            auto tone = sine (400.0 + 2600.0 * c, rate, len * slices, 0.5f);
            const auto hiss = sine (7500.0 - 1000.0 * c, rate, len * slices, 0.7f);
            for (size_t i = 0; i < tone.size(); ++i)
                tone[i] += (i / 900) % 2 == 0 ? hiss[i] : 0.0f;
            channels.push_back (tone);
        }
        const auto input = channels;
        const auto runPart = [&] (size_t numChannels, int from, int to)
        {
            std::vector<std::vector<float>> part;
            for (size_t c = 0; c < numChannels; ++c)
                part.emplace_back (channels[c].begin() + from, channels[c].begin() + to);
            ModuleRunner::run (deesser, part, 437, { from % len, len, from % len, len });
            for (size_t c = 0; c < numChannels; ++c)
                std::copy (part[c].begin(), part[c].end(), channels[c].begin() + from);
        };
        runPart (1, 0, lead);
        for (int from = lead; from < len * slices; from = (from / len + 1) * len)
            runPart (2, from, (from / len + 1) * len);

        for (size_t c = 0; c < 2; ++c)
        {
            juce::SmoothedValue<float> freqSmoother, thresholdSmoother;
            freqSmoother.reset ((int) std::floor (rate * 0.05));
            thresholdSmoother.reset ((int) std::floor (rate * 0.02));
            freqSmoother.setCurrentAndTargetValue (freq.value);
            thresholdSmoother.setCurrentAndTargetValue (threshold.value);
            const float attack = std::exp (-1.0f / ((float) rate * 0.0001f)), release = std::exp (-1.0f / ((float) rate * 0.01f));
            LinkwitzRileyCrossover bands;
            float crossover = -1.0f, envelope = 0.0f;
            int mismatches = 0;
            for (int i = c == 0 ? 0 : lead; i < len * slices; ++i)
            {
                const float p = (float) (i % len) / (float) len;
                const float f = nextSmoothed (freqSmoother, freq.value + (freq.range - freq.value) * p);
                const float t = nextSmoothed (thresholdSmoother, threshold.value + (threshold.range - threshold.value) * p);
                if (f != crossover)
                    bands.setCutoff (std::min (f, (float) (0.45 * rate)), (float) rate);
                crossover = f;
                float lo = 0.0f, hi = 0.0f;
                bands.process (input[c][(size_t) i], lo, hi);
                const float level = std::abs (hi);
                envelope = (envelope - level) * (level > envelope ? attack : release) + level;
                const float gain = envelope > std::pow (10.0f, 0.05f * t) ? deesser.computeGain ((int) c, envelope, t) : 1.0f;
                if (channels[c][(size_t) i] != gain * hi + lo && mismatches++ < 3)
                    ADD_FAILURE() << "lead " << lead << " channel " << c << " sample " << i;
            }
            EXPECT_EQ (mismatches, 0) << "lead " << lead;
        }
    }
}
