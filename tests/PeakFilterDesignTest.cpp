#include <gtest/gtest.h>
#include <cmath>
#include "engine/modules/DesignLimits.h"
#include "engine/modules/ModuleFrame.h"
#include "engine/modules/PeakFilterDesign.h"

// The bell designed from its centre's sine and cosine worked out once is JUCE's design, bit for
// bit: every float gain factor of the telephone's -2.25..-0.75 dB (and a little beyond) at 48
// and 44.1 kHz, each with a Q that crosses 1.8..5.4 alongside, and every 97th of them at other
// rates, down to one where the centre sits at the design ceiling.
TEST (PeakFilterDesign, GivesJucesPeakFilterBitForBit)
{
    using Design = juce::dsp::IIR::ArrayCoefficients<float>;
    const float lowest = decibelsToGain (-2.3f), highest = decibelsToGain (-0.7f);
    for (const double rate : { 48000.0, 44100.0, 2000.0, 8000.0, 11025.0, 16000.0, 22050.0, 32000.0, 88200.0, 96000.0,
                               176400.0, 192000.0, 384000.0 })
    {
        const int stride = rate == 48000.0 || rate == 44100.0 ? 1 : 97;
        const float centre = belowDesignCeiling (1200.0f, rate);
        const PeakFilterDesign bell (rate, centre);
        int designs = 0, mismatches = 0;
        for (float gain = lowest; gain <= highest; ++designs)
        {
            const float q = 1.8f + 3.6f * (gain - lowest) / (highest - lowest);
            if (bell (q, gain) != Design::makePeakFilter (rate, centre, q, gain) && mismatches++ < 3)
                ADD_FAILURE() << rate << " Hz, gain " << gain << ", Q " << q;
            for (int i = 0; i < stride; ++i)
                gain = std::nextafter (gain, 2.0f);
        }
        EXPECT_EQ (mismatches, 0) << rate << " Hz";
        EXPECT_GT (designs, 2'000'000 / stride) << rate << " Hz";
    }
}
