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

// A design is the tangent taken in double and stored as float, and h from it, as JUCE's filter
// works them out: for every float cutoff of the knob's range at 48 kHz, and for a spread of
// cutoffs up to the design ceiling at other rates (where the tangent's argument leaves the
// fraction's range), one at a time and in batches.
TEST (LinkwitzRileyCrossover, DesignsMatchTheDoublePrecisionLawAtEveryCutoff)
{
    const auto law = [] (float frequency, double rate)
    {
        const float g = (float) std::tan (3.14159265358979323846 * frequency / rate);
        return LinkwitzRileyCrossover::Design { g, (float) (1.0 / (1.0 + 1.41421356237309504880f * g + g * g)) };
    };
    struct Sweep { double rate; float from, to; int stride; };
    const Sweep sweeps[] = { { 48000.0, 1000.0f, 10000.0f, 1 }, { 44100.0, 1000.0f, 19845.0f, 97 }, { 22050.0, 1.0f, 9922.5f, 89 },
                             { 192000.0, 20.0f, 10000.0f, 101 } };
    constexpr int batch = 256;
    float frequencies[batch];
    LinkwitzRileyCrossover::Design designs[batch];
    for (const auto& s : sweeps)
    {
        int mismatches = 0, n = 0;
        const auto check = [&]
        {
            LinkwitzRileyCrossover::design (frequencies, n, s.rate, designs);
            for (int i = 0; i < n; ++i)
            {
                const auto expected = law (frequencies[i], s.rate), single = LinkwitzRileyCrossover::design (frequencies[i], s.rate);
                const bool same = designs[i].g == expected.g && designs[i].h == expected.h && single.g == expected.g && single.h == expected.h;
                if (! same && mismatches++ < 3)
                    ADD_FAILURE() << "cutoff " << frequencies[i] << " at " << s.rate;
            }
            n = 0;
        };
        for (float f = s.from; f <= s.to;)
        {
            frequencies[n++] = f;
            if (n == batch)
                check();
            for (int step = 0; step < s.stride; ++step)
                f = std::nextafter (f, s.to + 1.0f);
        }
        check();
        EXPECT_EQ (mismatches, 0) << s.rate;
    }
}
