#include <gtest/gtest.h>
#include <cstring>
#include "AllocationCounter.h"
#include "ModuleSignals.h"
#include "engine/modules/HipassModule.h"
#include "engine/modules/LopassModule.h"

using namespace ModuleSignals;

namespace
{
// Either filter module, set up at full mix and unity gains.
struct Filter
{
    Filter (bool lowPass, double sampleRate, float freq, float q, int slope, float freqRange = -1.0f)
        : low (lowPass), rate (sampleRate)
    {
        auto& f = frame();
        setKnob (f, low ? ParamIndex::lopassMix : ParamIndex::hipassMix, 100.0f);
        setKnob (f, low ? ParamIndex::lopassFreq : ParamIndex::hipassFreq, freq, freqRange < 0.0f ? freq : freqRange);
        setKnob (f, low ? ParamIndex::lopassQ : ParamIndex::hipassQ, q);
        setSlope (slope);
        if (low) lopass.prepare (spec (rate)); else hipass.prepare (spec (rate));
    }

    ModuleFrame& frame() { return low ? lopass.frame : hipass.frame; }
    ResonantPassFilter& filter() { return low ? lopass.filter : hipass.filter; }
    void setSlope (int slope) { setWhole (frame(), low ? ParamIndex::lopassSlope : ParamIndex::hipassSlope, (float) slope); }

    float run (float x, int pos = 0, int len = 1, int channel = 0)
    {
        const SlicePosition at { pos, len, pos, len };
        return low ? processOneSample (lopass, x, channel, at) : processOneSample (hipass, x, channel, at);
    }

    // Runs a steady sine and returns the output's level at that frequency, in dB re the input.
    double gainDbAt (double frequency, float amplitude = 0.25f, int samples = 48000)
    {
        const auto in = sine (frequency, rate, samples, amplitude);
        std::vector<float> out (in.size());
        for (size_t i = 0; i < in.size(); ++i)
            out[i] = run (in[i]);
        const int settle = samples / 2;
        return toDecibels (amplitudeAt (out, frequency, rate, settle, samples) / amplitude);
    }

    bool low;
    double rate;
    LopassModule lopass;
    HipassModule hipass;
};
} // namespace

// Level at the cutoff for each Slope: -3.01 dB per second-order stage at Q 0.707, the same for a
// first-order stage.
struct CutoffCase { bool lowPass; int slope; double expectedDb; };

class FilterAtCutoff : public ::testing::TestWithParam<CutoffCase> {};

TEST_P (FilterAtCutoff, MagnitudeMatchesTheSlope)
{
    const auto c = GetParam();
    Filter filter (c.lowPass, 48000.0, 1000.0f, 0.707f, c.slope);
    EXPECT_NEAR (filter.gainDbAt (1000.0), c.expectedDb, 0.2);
}

INSTANTIATE_TEST_SUITE_P (Slopes, FilterAtCutoff, ::testing::Values (
    CutoffCase { true, 0, -3.01 }, CutoffCase { true, 1, -6.02 }, CutoffCase { true, 2, -6.02 },
    CutoffCase { true, 3, -9.03 }, CutoffCase { true, 4, -12.05 },
    CutoffCase { false, 0, -3.01 }, CutoffCase { false, 1, -6.02 }, CutoffCase { false, 2, -6.02 },
    CutoffCase { false, 3, -9.03 }, CutoffCase { false, 4, -12.05 }),
    [] (const auto& testInfo)
    {
        return std::string (testInfo.param.lowPass ? "lowPass" : "highPass") + "_slope" + std::to_string (testInfo.param.slope);
    });

TEST (FilterModule, StopBandFallsWithTheSlope)
{
    // Two octaves into the stop band; at least the nominal steepness minus a few dB.
    struct Case { int slope; double atLeastDb; };
    for (bool low : { true, false })
        for (const auto& c : { Case { 0, 21 }, Case { 1, 33 }, Case { 2, 45 }, Case { 3, 57 }, Case { 4, 90 } })
        {
            Filter filter (low, 48000.0, 1000.0f, 0.707f, c.slope);
            EXPECT_LT (filter.gainDbAt (low ? 4000.0 : 250.0), -c.atLeastDb) << (low ? "low" : "high") << " slope " << c.slope;
            Filter passBand (low, 48000.0, 1000.0f, 0.707f, c.slope);
            EXPECT_NEAR (passBand.gainDbAt (low ? 100.0 : 12000.0), 0.0, 0.3) << "pass band, slope " << c.slope;
        }
}

TEST (FilterModule, QSetsTheLevelAtTheCutoff)
{
    // A second-order section peaks at Q (in gain) at its cutoff; Q outside 0.1..18 is limited.
    struct Case { float q; double expectedDb; };
    for (bool low : { true, false })
        for (const auto& c : { Case { 0.5f, 20.0 * std::log10 (0.5) }, Case { 2.0f, 20.0 * std::log10 (2.0) },
                               Case { 0.05f, 20.0 * std::log10 (0.1) }, Case { 30.0f, 20.0 * std::log10 (18.0) } })
        {
            // Designed directly, past the engine's own clamp; the knobs stay put, so no redesign follows.
            Filter filter (low, 48000.0, 1000.0f, 0.707f, 0);
            filter.filter().updateCoefficients (1000.0f, c.q, 0);
            EXPECT_NEAR (filter.gainDbAt (1000.0, 0.01f, 96000), c.expectedDb, 0.2) << "Q " << c.q;
        }
}

TEST (FilterModule, FreqSweepsToItsTwinOverASlice)
{
    // 500 Hz -> 4 kHz over a one-second slice (or cycle): a 2 kHz tone starts cut and ends passed.
    for (int follow : { followStutter, followRefresh })
    {
        Filter filter (true, 48000.0, 500.0f, 0.707f, 0, 4000.0f);
        filter.frame().setFollowMode (follow);
        const int len = 48000;
        const auto in = sine (2000.0, 48000.0, len, 0.25f);
        std::vector<float> out ((size_t) len);
        for (int i = 0; i < len; ++i)
            out[(size_t) i] = filter.run (in[(size_t) i], i, len);

        EXPECT_LT (toDecibels (amplitudeAt (out, 2000.0, 48000.0, 960, 1920) / 0.25), -15.0);
        EXPECT_GT (toDecibels (amplitudeAt (out, 2000.0, 48000.0, 46080, 47040) / 0.25), -1.5);
    }
}

TEST (FilterModule, ClipperTransfer)
{
    struct Case { float in, out; };
    const Case cases[] = {
        { 0.0f, 0.0f }, { 0.5f, 0.5f }, { 0.667f, 0.667f }, { -0.667f, -0.667f },
        { 0.8f, 1.5f * 0.8f - 0.5f * 0.512f }, { -0.9f, -(1.35f - 0.5f * 0.729f) }, { 1.0f, 1.0f },
        // Above full scale the output stays at full scale rather than folding back.
        { 1.2f, 1.0f }, { 2.0f, 1.0f }, { -5.0f, -1.0f }, { 1.0e6f, 1.0f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (ResonantPassFilter::softClip (c.in), c.out, 1.0e-6f) << c.in;

    // A hot resonant input never leaves the clipper above full scale.
    Filter filter (true, 48000.0, 1000.0f, 18.0f, 4);
    for (float x : sine (1000.0, 48000.0, 24000, 4.0f))
        ASSERT_LE (std::abs (filter.run (x)), 1.0f);
}

TEST (FilterModule, DesignFrequencyStaysBelowTheRateLimit)
{
    struct Case { double rate; float freq; float designed; };
    const Case cases[] = {
        { 22050.0, 20000.0f, 9922.5f }, { 32000.0, 20000.0f, 14400.0f }, { 44100.0, 19900.0f, 19845.0f },
        { 96000.0, 20000.0f, 20000.0f }, { 48000.0, 5.0f, 20.0f }, { 40.0, 20.0f, 18.0f },
    };
    for (const auto& c : cases)
    {
        Filter filter (true, c.rate, 1000.0f, 0.707f, 0);
        EXPECT_FLOAT_EQ (filter.filter().limitFrequency (c.freq), c.designed) << c.rate;
    }

    // At the low rates the top setting with the sharpest slope and highest Q stays stable.
    for (double rate : { 22050.0, 32000.0 })
        for (bool low : { true, false })
        {
            Filter filter (low, rate, 20000.0f, 18.0f, 4);
            float tail = 0.0f;
            for (int i = 0; i < (int) rate; ++i)
            {
                const float y = filter.run (i == 0 ? 0.5f : 0.0f);
                ASSERT_TRUE (std::isfinite (y));
                if (i > (int) rate / 2) tail = std::max (tail, std::abs (y));
            }
            EXPECT_LT (tail, 1.0e-6f) << rate;
        }
}

TEST (FilterModule, SlopeChangeAloneTakesEffectWithoutAllocating)
{
    Filter filter (true, 48000.0, 1000.0f, 0.707f, 0);
    const auto in = sine (4000.0, 48000.0, 4800, 0.25f);
    std::vector<float> out (in.size());
    auto level = [&]
    {
        for (size_t i = 0; i < in.size(); ++i)
            out[i] = filter.run (in[i]);
        return toDecibels (amplitudeAt (out, 4000.0, 48000.0, 2400, 4800) / 0.25);
    };

    ScopedAllocationCount allocations;
    const double slope0 = level();
    filter.setSlope (4);
    const double slope4 = level();
    filter.setSlope (1);
    const double slope1 = level();
    filter.setSlope (3);
    level();
    filter.setSlope (0);
    const double back = level();
    EXPECT_EQ (allocations.finish(), 0u);

    EXPECT_LT (slope4, slope0 - 60.0);
    EXPECT_LT (slope1, slope0 - 10.0);
    EXPECT_NEAR (back, slope0, 0.1);
}

TEST (FilterModule, MixOffAppliesOnlyTheGainsAndKeepsTheState)
{
    Filter filter (false, 48000.0, 1000.0f, 0.707f, 2);
    setKnob (filter.frame(), ParamIndex::hipassMix, 0.0f);
    setKnob (filter.frame(), ParamIndex::hipassInput, 6.0f);
    setKnob (filter.frame(), ParamIndex::hipassOutput, -12.0f);
    for (float x : { 0.5f, -0.25f, 0.125f })
        EXPECT_FLOAT_EQ (filter.run (x), x * decibelsToGain (6.0f) * decibelsToGain (-12.0f));

    // The cascade did not advance: switched on again, it answers an impulse like a fresh one.
    Filter fresh (false, 48000.0, 1000.0f, 0.707f, 2);
    setKnob (filter.frame(), ParamIndex::hipassMix, 100.0f);
    setKnob (filter.frame(), ParamIndex::hipassInput, 0.0f);
    setKnob (filter.frame(), ParamIndex::hipassOutput, 0.0f);
    for (int i = 0; i < 64; ++i)
        ASSERT_FLOAT_EQ (filter.run (i == 0 ? 0.5f : 0.0f), fresh.run (i == 0 ? 0.5f : 0.0f)) << i;
}

TEST (FilterModule, ChannelsUseTheirOwnCascades)
{
    // Even channels share one cascade, odd ones the other: an impulse on channel 0 leaves
    // channel 1 silent, and channel 2 continues channel 0's ringing.
    Filter filter (true, 48000.0, 1000.0f, 4.0f, 0);
    filter.run (0.5f, 0, 1, 0);
    EXPECT_EQ (filter.run (0.0f, 0, 1, 1), 0.0f);
    EXPECT_NE (filter.run (0.0f, 0, 1, 2), 0.0f);
}

// A cascade's design, bit for bit, is JUCE's array designs stage by stage: the resonant stage
// at the Q asked for, further second-order stages at Q 0.707, the first-order stage of an odd
// slope, all-pass stages on the rest.
TEST (FilterModule, DesignsAreJucesArrayDesigns)
{
    using Array = juce::dsp::IIR::ArrayCoefficients<float>;
    const double rate = 44100.0;
    for (const bool lowPass : { true, false })
        for (int slope = 0; slope <= 4; ++slope)
            for (const auto& [f, q] : { std::pair { 20.0f, 0.1f }, std::pair { 733.3f, 0.707f }, std::pair { 5021.7f, 17.9f }, std::pair { 19845.0f, 2.2f } })
            {
                Filter filter (lowPass, rate, 1000.0f, 0.707f, slope);
                ResonantPassFilter::Cascade cascade;
                filter.filter().designCascade (cascade, f, q, slope);

                const int secondOrderStages = slope == 4 ? 4 : (slope >= 2 ? 2 : 1);
                const int firstOrderStage = slope == 1 ? 1 : (slope == 3 ? 2 : -1);
                for (int i = 0; i < 4; ++i)
                {
                    const auto expected = i < secondOrderStages
                        ? BiquadStage::normalise (lowPass ? Array::makeLowPass (rate, f, i == 0 ? q : 0.707f) : Array::makeHighPass (rate, f, i == 0 ? q : 0.707f))
                        : (i == firstOrderStage ? BiquadStage::normalise (lowPass ? Array::makeFirstOrderLowPass (rate, f) : Array::makeFirstOrderHighPass (rate, f))
                                                : BiquadStage::normalise (Array::makeAllPass (rate, f)));
                    const auto& actual = cascade[(size_t) i].getCoefficients();
                    EXPECT_EQ (std::memcmp (actual.data(), expected.data(), sizeof (expected)), 0)
                        << (lowPass ? "low" : "high") << " slope " << slope << " f " << f << " q " << q << " stage " << i;
                    EXPECT_EQ (cascade[(size_t) i].getDesignedOrder(), i == firstOrderStage ? 1 : 2);
                }
            }
}

// While Freq and Q sweep and Slope changes, stereo runs give, bit for bit, what the filter's
// steps give taken one call at a time: both channels' calls step the shared smoothers, a move
// past 0.1 Hz or 0.001 in Q (or a new Slope) redesigns both cascades, each channel runs its
// own cascade and the clipper follows. Also where the frequency sweeps past the design ceiling,
// so that moves of the glide leave the designed frequency where it was, and where it sweeps so
// slowly that only every few calls redesign.
TEST (FilterModule, SweepingStereoRunsFollowTheFilterStepByStep)
{
    struct Case { double rate; float freq, freqTwin, q, qTwin; };
    for (const Case c : { Case { 48000.0, 3797.57f, 463.66f, 2.6f, 0.4f }, Case { 44100.0, 16000.0f, 20000.0f, 0.707f, 0.707f },
                          Case { 48000.0, 60.0f, 20.0f, 5.0f, 1.5f }, Case { 48000.0, 300.0f, 270.0f, 5.0f, 5.0f } })
    for (const bool lowPass : { true, false })
    {
        Filter filter (lowPass, c.rate, c.freq, c.q, 3, c.freqTwin);
        setKnob (filter.frame(), lowPass ? ParamIndex::lopassQ : ParamIndex::hipassQ, c.q, c.qTwin);
        filter.filter().reset (filter.frame());

        // The steps by hand, with the filter's own designs.
        ResonantPassFilter& designer = filter.filter();
        std::array<ResonantPassFilter::Cascade, 2> cascades;
        juce::SmoothedValue<float> freqSmoother, qSmoother;
        for (auto* s : { &freqSmoother, &qSmoother })
            s->reset (c.rate, 0.01);
        float lastFreq = c.freq, lastQ = c.q;
        int lastSlope = 3;
        freqSmoother.setCurrentAndTargetValue (lastFreq);
        qSmoother.setCurrentAndTargetValue (lastQ);
        auto design = [&] (float f, float q, int slope)
        {
            designer.designCascade (cascades[0], designer.limitFrequency (f), ResonantPassFilter::limitQ (q), slope);
            for (size_t i = 0; i < 4; ++i)
                cascades[1][i].copyDesign (cascades[0][i]);
        };
        for (auto& cascade : cascades)
            for (auto& stage : cascade)
                stage.prepare();
        design (lastFreq, lastQ, lastSlope);

        constexpr int sliceLength = 700, blockSize = 512, blocks = 12;
        juce::Random random (7);
        for (int block = 0; block < blocks; ++block)
        {
            const int slope = (block / 3) % 2 == 0 ? 3 : (block < 6 ? 1 : 4);
            filter.setSlope (slope);
            std::vector<float> left (blockSize), right (blockSize);
            for (int i = 0; i < blockSize; ++i)
            {
                left[(size_t) i] = 0.9f * (random.nextFloat() - 0.5f);
                right[(size_t) i] = 0.9f * (random.nextFloat() - 0.5f);
            }
            std::vector<float> expected[2] = { left, right };

            // The engine's runs end at slice boundaries.
            for (int first = 0; first < blockSize;)
            {
                const int position = (block * blockSize + first) % sliceLength;
                const int n = std::min (blockSize - first, sliceLength - position);
                float* channels[2] = { left.data() + first, right.data() + first };
                ModuleRun run;
                run.channels = channels;
                run.numChannels = 2;
                run.numSamples = n;
                run.start = { position, sliceLength, position, sliceLength };
                if (lowPass) filter.lopass.process (run); else filter.hipass.process (run);
                first += n;
            }

            for (int i = 0; i < blockSize; ++i)
            {
                const float p = (float) ((block * blockSize + i) % sliceLength) / (float) sliceLength;
                const float f = getModulatedValue (c.freq, c.freqTwin, p), q = getModulatedValue (c.q, c.qTwin, p);
                for (int ch = 0; ch < 2; ++ch)
                {
                    const float fs = nextSmoothed (freqSmoother, f), qs = nextSmoothed (qSmoother, q);
                    if (std::abs (fs - lastFreq) > 0.1f || std::abs (qs - lastQ) > 0.001f || slope != lastSlope)
                    {
                        design (fs, qs, slope);
                        lastFreq = fs;
                        lastQ = qs;
                        lastSlope = slope;
                    }
                    float& x = expected[ch][(size_t) i];
                    for (auto& stage : cascades[(size_t) ch])
                        x = stage.processSample (x);
                    x = ResonantPassFilter::softClip (x);
                }
            }
            for (int i = 0; i < blockSize; ++i)
            {
                ASSERT_EQ (left[(size_t) i], expected[0][(size_t) i]) << (lowPass ? "low " : "high ") << c.freq << " block " << block << " sample " << i;
                ASSERT_EQ (right[(size_t) i], expected[1][(size_t) i]) << (lowPass ? "low " : "high ") << c.freq << " block " << block << " sample " << i;
            }
        }
    }
}
