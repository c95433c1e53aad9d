#include <gtest/gtest.h>
#include "ModuleRunner.h"
#include "ModuleSignals.h"
#include "engine/modules/SidechainModule.h"
#include "processor/PLTrellionAudioProcessor.h"

using namespace ModuleSignals;

namespace
{
// The landmarks each embedded shape was drawn through.
struct Landmarks { double start, low, lowMs, halfMs, fullFromMs, fullToMs, end; };
const Landmarks landmarks[] = {
    { 0.392, 0.000, 14, 311, 500, 992, 0.394 },
    { 0.130, 0.018, 81, 223, 463, 990, 0.131 },
    { 0.137, 0.013, 58, 192, 460, 995, 0.139 },
    { 0.070, 0.000, 19, 178, 427, 995, 0.071 },
    { 0.066, 0.007, 8, 105, 273, 995, 0.067 },
    { 0.244, 0.000, 48, 318, 662, 992, 0.246 },
    { 0.062, 0.000, 19, 311, 464, 992, 0.063 },
};

double msOf (int sample) { return sample * 1000.0 / 44100.0; }

// The shape's gain at a phase of 0..1, interpolated in double precision from the file's samples.
double shapeAt (const juce::AudioBuffer<float>& shape, double phase)
{
    const int n = shape.getNumSamples();
    const double t = n * phase;
    const int i0 = (int) std::floor (t);
    const double frac = t - i0;
    return (1.0 - frac) * shape.getSample (0, i0 % n) + frac * shape.getSample (0, (i0 + 1) % n);
}

// A sidechain at full mix and unity gains with a chosen shape and volume.
struct Sidechain
{
    Sidechain (double rate, int shape, int follow, float volDb = 0.0f)
    {
        setKnob (module.frame, ParamIndex::sidechainMix, 100.0f);
        setKnob (module.frame, ParamIndex::sidechainVol, volDb);
        setWhole (module.frame, ParamIndex::sidechainShape, (float) shape);
        module.frame.setFollowMode (follow);
        module.prepare (spec (rate));
    }

    // One sample at a slice position (Stutter) or cycle position (Refresh).
    float at (float x, int pos, int len, bool playing = true)
    {
        return processOneSample (module, x, 0, { pos, len, pos, len }, playing);
    }

    SidechainModule module;
};
} // namespace

// The shapes are read-only: every module reads the one copy the process decoded, whatever the
// order of construction and destruction.
TEST (SidechainShapes, InstancesShareOneDecodedCopy)
{
    auto first = std::make_unique<SidechainModule>();
    const float* before = first->getShapeBuffer (3).getReadPointer (0);
    first.reset();
    SidechainModule a, b;
    for (int k = 0; k < SidechainModule::numShapes; ++k)
    {
        EXPECT_EQ (&a.getShapeBuffer (k), &SidechainShapes::get()[k]) << k;
        EXPECT_EQ (&a.getShapeBuffer (k), &b.getShapeBuffer (k)) << k;
    }
    EXPECT_EQ (a.getShapeBuffer (3).getReadPointer (0), before);
    EXPECT_EQ (&a.getShapeBuffer (-1), &a.getShapeBuffer (0));
    EXPECT_EQ (&a.getShapeBuffer (9), &a.getShapeBuffer (6));
}

TEST (SidechainShapes, EmbeddedFilesMeetTheirLandmarks)
{
    SidechainModule module;
    for (int k = 0; k < SidechainModule::numShapes; ++k)
    {
        SCOPED_TRACE (k);
        const auto& shape = module.getShapeBuffer (k);
        const auto& mark = landmarks[k];
        ASSERT_EQ (shape.getNumChannels(), 2);
        ASSERT_EQ (shape.getNumSamples(), 44100);

        const float* s = shape.getReadPointer (0);
        const float fullScale = 32767.0f / 32768.0f; // the largest 16-bit sample
        int lowest = 0, fullFrom = -1, fullTo = -1, half = -1;
        for (int i = 0; i < 44100; ++i)
        {
            ASSERT_EQ (s[i], shape.getSample (1, i));
            ASSERT_GE (s[i], 0.0f);
            if (s[i] < s[lowest]) lowest = i;
            if (s[i] >= fullScale) { fullTo = i; if (fullFrom < 0) fullFrom = i; }
        }
        int lowestEnd = lowest; // the minimum may be a short flat run: take its middle
        while (lowestEnd + 1 < 44100 && s[lowestEnd + 1] == s[lowest])
            ++lowestEnd;
        for (int i = lowest; i < 44100 && half < 0; ++i)
            if (s[i] >= 0.5f) half = i;

        EXPECT_NEAR (s[0], mark.start, 0.002);
        EXPECT_NEAR (s[44099], mark.end, 0.002);
        EXPECT_NEAR (s[lowest], mark.low, 0.002);
        EXPECT_NEAR (msOf ((lowest + lowestEnd) / 2), mark.lowMs, 1.0);
        EXPECT_NEAR (msOf (half), mark.halfMs, 1.0);
        EXPECT_NEAR (msOf (fullFrom), mark.fullFromMs, 2.0);
        EXPECT_NEAR (msOf (fullTo), mark.fullToMs, 2.0);
    }
}

// Outside the 10 ms ramps the output is the input times the shape stretched over the slice or cycle.
struct FollowCase { int follow; int length; double rate; };

class SidechainFollowsShape : public ::testing::TestWithParam<FollowCase> {};

TEST_P (SidechainFollowsShape, WithinTolerance)
{
    const auto c = GetParam();
    for (int k = 0; k < SidechainModule::numShapes; ++k)
    {
        Sidechain sc (c.rate, k, c.follow);
        const auto& shape = sc.module.getShapeBuffer (k);
        const int ramp = (int) (c.rate * 0.01);
        for (int pos = 0; pos < c.length; ++pos)
        {
            const float y = sc.at (0.5f, pos, c.length);
            if (pos >= ramp && pos <= c.length - ramp)
            {
                ASSERT_NEAR (y, 0.5 * shapeAt (shape, (double) pos / c.length), 1.0e-4) << "shape " << k << " pos " << pos;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Cases, SidechainFollowsShape, ::testing::Values (FollowCase { followStutter, 11025, 44100.0 },
                                                                           FollowCase { followStutter, 96000, 48000.0 },
                                                                           FollowCase { followRefresh, 88200, 44100.0 },
                                                                           FollowCase { followRefresh, 7000, 96000.0 }),
                          [] (const auto& testInfo)
                          {
                              const auto& c = testInfo.param;
                              return std::string (c.follow == followStutter ? "slice" : "cycle") + std::to_string (c.length)
                                   + "_rate" + std::to_string ((int) c.rate);
                          });

TEST (SidechainModule, ShapeStretchesWithTheSliceLength)
{
    // The same fraction of a slice ten times longer reads the same gain, whatever the shape.
    for (int k = 0; k < SidechainModule::numShapes; ++k)
    {
        Sidechain shortSlice (48000.0, k, followStutter), longSlice (48000.0, k, followStutter);
        for (int pos : { 500, 1493, 2880, 6000, 9000 })
            EXPECT_NEAR (shortSlice.at (1.0f, pos, 9600), longSlice.at (1.0f, pos * 10, 96000), 1.0e-4) << k << " at " << pos;
    }
}

TEST (SidechainModule, VolumeMixAndTransport)
{
    struct Case { const char* what; float volDb, mix, inputDb; bool playing; int pos; double expected; };
    const double shape0AtHalf = SidechainModule().getShapeBuffer (0).getSample (0, 22050);
    const Case cases[] = {
        { "bottom volume is silence", -60.1f, 100.0f, 0.0f, true, 24000, 0.0 },
        { "volume -6 dB", -6.0f, 100.0f, 0.0f, true, 24000, shape0AtHalf * decibelsToGain (-6.0f) },
        { "half mix", 0.0f, 50.0f, 0.0f, true, 24000, 0.5 + 0.5 * shape0AtHalf },
        { "stopped: no shape", -6.0f, 100.0f, 0.0f, false, 24000, decibelsToGain (-6.0f) },
        { "mix at 0.005: input as it came", 0.0f, 0.005f, 12.0f, true, 24000, 1.0 },
    };

    for (const auto& c : cases)
    {
        Sidechain sc (48000.0, 0, followStutter, c.volDb);
        setKnob (sc.module.frame, ParamIndex::sidechainMix, c.mix);
        setKnob (sc.module.frame, ParamIndex::sidechainInput, c.inputDb);
        sc.module.reset();
        EXPECT_NEAR (sc.at (1.0f, c.pos, 48000, c.playing), c.expected, 1.0e-4) << c.what;
    }
}

TEST (SidechainModule, RampsAtTheEdges)
{
    // Not playing, so the shape is 1 and only the ramps act: a quarter sine in, a quarter cosine
    // out per slice; over a cycle the fall is the quarter cosine squared.
    const double rate = 48000.0;
    const int len = 4800, r = 480;
    const double halfPi = juce::MathConstants<double>::halfPi;
    struct Case { int follow; int pos; double expected; };
    const Case cases[] = {
        { followStutter, 0, 0.0 },
        { followStutter, r / 2, std::sin (0.5 * halfPi) },
        { followStutter, len - r / 2, std::cos (0.5 * halfPi) },
        { followRefresh, r / 4, std::sin (0.25 * halfPi) },
        { followRefresh, len - r / 2, std::pow (std::cos (0.5 * halfPi), 2.0) },
        { followRefresh, len / 2, 1.0 },
    };
    for (const auto& c : cases)
    {
        Sidechain sc (rate, 0, c.follow);
        EXPECT_NEAR (sc.at (1.0f, c.pos, len, false), c.expected, 1.0e-4) << c.follow << " at " << c.pos;
    }
}

TEST (SidechainModule, FollowChangeResetsOnTheAudioThread)
{
    PLTrellionAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    auto& engine = processor.engine;
    auto& sc = engine.get<SidechainModule>();
    setKnob (sc.frame, ParamIndex::sidechainMix, 100.0f);
    setKnob (sc.frame, ParamIndex::sidechainVol, -60.1f);
    engine.activateModule ((int) EffectModuleId::sidechain);

    auto chain = [&] { return engine.processModuleChain (1.0f, 0, 100, 4800, 100, 4800, true, 0); };
    EXPECT_EQ (chain(), 0.0f); // the activation reset put the smoothers on the knobs: fully wet, silent

    // Mix to 0: the smoother glides over 50 ms, so the signal stays almost fully wet.
    setKnob (sc.frame, ParamIndex::sidechainMix, 0.0f);
    EXPECT_LT (chain(), 0.01f);

    // The setter only asks for the reset: straight after it the module is still mid-glide...
    sc.setFollowMode (followRefresh);
    EXPECT_LT (processOneSample (sc, 1.0f, 0, { 100, 4800, 100, 4800 }), 0.01f);

    // ...and the engine performs the reset before the module's next sample: mix 0 at once.
    EXPECT_EQ (chain(), 1.0f);
}

// While the knobs sweep, step or hold, runs of one, two and three channels cut at uneven lengths
// give, bit for bit, what the sidechain's law gives one sample of one channel at a time: the four
// knobs glide through their smoothers, stepped once per channel; the shape read at the position,
// the edge ramps, and the volume silent at its bottom; a step whose mix is off leaves its sample
// as it came.
TEST (SidechainModule, SweepingRunsFollowTheLawSampleBySample)
{
    struct Setting { float value, twin; };
    struct Case { int channels, follow; bool playing; int shape; double rate; Setting mix, vol, in, out; };
    const Case cases[] = {
        { 2, followStutter, true, 0, 48000.0, { 50.0f, 0.0f }, { -12.0f, 0.0f }, { 0.0f, 0.0f }, { 0.0f, 0.0f } },
        { 1, followRefresh, true, 3, 44100.0, { 0.0f, 100.0f }, { 0.0f, -60.1f }, { -6.0f, 6.0f }, { 3.0f, -3.0f } },
        { 3, followStutter, false, 6, 48000.0, { 100.0f, 100.0f }, { -20.0f, -20.0f }, { 0.0f, 0.0f }, { -3.0f, 3.0f } },
        { 2, followRefresh, true, 2, 48000.0, { 70.0f, 70.0f }, { -6.0f, -6.0f }, { 2.0f, 2.0f }, { -1.0f, -1.0f } },
        { 2, followStutter, true, 5, 48000.0, { 100.0f, 100.0f }, { -60.1f, -30.0f }, { 0.0f, 0.0f }, { 0.0f, 0.0f } },
    };
    const int sliceLength = 2000;
    const std::vector<int> runLengths { 300, 77, 1, 512, 130 };

    for (const auto& c : cases)
    {
        SidechainModule module;
        setKnob (module.frame, ParamIndex::sidechainMix, c.mix.value, c.mix.twin);
        setKnob (module.frame, ParamIndex::sidechainVol, c.vol.value, c.vol.twin);
        setKnob (module.frame, ParamIndex::sidechainInput, c.in.value, c.in.twin);
        setKnob (module.frame, ParamIndex::sidechainOutput, c.out.value, c.out.twin);
        setWhole (module.frame, ParamIndex::sidechainShape, (float) c.shape);
        module.frame.setFollowMode (c.follow);
        module.prepare (spec (c.rate, c.channels));

        juce::Random random (3);
        auto signal = noiseChannels (random, c.channels, 3 * sliceLength + 700, 0.9f);
        auto expected = signal;

        // The law: the smoothers start on the knobs' values, as prepare leaves them.
        std::array<juce::SmoothedValue<float>, 4> smoothers;
        const Setting settings[] = { c.mix, c.vol, c.in, c.out };
        for (size_t s = 0; s < smoothers.size(); ++s)
        {
            smoothers[s].reset (c.rate, 0.05);
            smoothers[s].setCurrentAndTargetValue (settings[s].value);
        }
        EdgeRamp ramp;
        ramp.setRampLength (c.rate, (int) (c.rate * 0.01));
        for (int i = 0; i < (int) expected[0].size(); ++i)
        {
            const int pos = i % sliceLength;
            const float p = (float) pos / (float) sliceLength;
            for (int ch = 0; ch < c.channels; ++ch)
            {
                float knob[4];
                for (size_t s = 0; s < smoothers.size(); ++s)
                    knob[s] = nextSmoothed (smoothers[s], getModulatedValue (settings[s].value, settings[s].twin, p));
                if (knob[0] <= 0.005f)
                    continue;
                const float shape = c.playing ? module.readShape (c.shape, pos, sliceLength) : 1.0f;
                const float rampOut = c.follow == followRefresh ? ramp.applyOut (1.0f, pos, sliceLength) : 1.0f;
                const float vol = knob[1] <= -60.1f ? 0.0f : decibelsToGain (knob[1]);
                float& x = expected[(size_t) ch][(size_t) i];
                const float xin = x * decibelsToGain (knob[2]);
                const float w = shape * xin * vol;
                x = decibelsToGain (knob[3]) * (xin + ((w * ramp.applyInOut (1.0f, pos, sliceLength)) * rampOut - xin) * knob[0] * 0.01f);
            }
        }

        std::vector<std::vector<float>> processed = signal;
        ModuleRunner::runInSlices (module, processed, sliceLength, runLengths, c.playing);

        int wrong = 0;
        for (int ch = 0; ch < c.channels; ++ch)
            for (size_t i = 0; i < processed[0].size(); ++i)
                if (processed[(size_t) ch][i] != expected[(size_t) ch][i] && wrong++ < 3)
                    ADD_FAILURE() << c.channels << " channels, shape " << c.shape << ", channel " << ch << " sample " << i << ": "
                                  << processed[(size_t) ch][i] << " in place of " << expected[(size_t) ch][i];
        EXPECT_EQ (wrong, 0) << c.channels << " channels, shape " << c.shape;
    }
}
