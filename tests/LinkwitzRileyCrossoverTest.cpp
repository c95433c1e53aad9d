#include <gtest/gtest.h>
#include <juce_dsp/juce_dsp.h>
#include "engine/modules/LinkwitzRileyCrossover.h"

// The shared-design crossover gives JUCE's Linkwitz-Riley low and high bands bit for bit, also
// while the cutoff glides every sample.
TEST (LinkwitzRileyCrossover, MatchesJuceBandsExactly)
{
    const double rate = 48000.0;
    juce::dsp::LinkwitzRileyFilter<float> low, high;
    low.setType (juce::dsp::LinkwitzRileyFilterType::lowpass);
    high.setType (juce::dsp::LinkwitzRileyFilterType::highpass);
    low.prepare ({ rate, 512, 1 });
    high.prepare ({ rate, 512, 1 });
    LinkwitzRileyCrossover crossover;

    juce::Random random (3);
    for (int i = 0; i < 20000; ++i)
    {
        const float cutoff = 1000.0f + 9000.0f * (float) (i % 5000) / 5000.0f;
        low.setCutoffFrequency (cutoff);
        high.setCutoffFrequency (cutoff);
        crossover.setCutoff (cutoff, rate);

        const float x = random.nextFloat() * 2.0f - 1.0f;
        float lo = 0.0f, hi = 0.0f;
        crossover.process (x, lo, hi);
        ASSERT_EQ (lo, low.processSample (0, x)) << i;
        ASSERT_EQ (hi, high.processSample (0, x)) << i;
    }
}
