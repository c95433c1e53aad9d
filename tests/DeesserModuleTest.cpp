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
            EXPECT_GT (envelopeDb, c.levelDb - 2.0); // the envelope rides near the tone's peaks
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
