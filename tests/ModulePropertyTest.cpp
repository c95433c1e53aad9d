/*
 * Checks properties every effect module must keep, run once for each index from 0 up to
 * numEffectModules. SetUp prepares the processor's engine and the module chosen by index at 44.1
 * kHz, 512 samples and 2 channels. The module is then driven one sample at a time through the
 * ModuleUnderTest wrapper. setModuleParameters writes the module's parameters into an engine:
 * Follow through setFollow, all others by table index. positionAt supplies slice positions that
 * cycle as the sample index grows. The tests cover silence, random noise, NaN recovery, preparing
 * again at a new rate, an inactive Follow and mix-off gain.
 */
#include <gtest/gtest.h>
#include "ModuleUnderTest.h"
#include "processor/PLTrellionAudioProcessor.h"

// Properties every effect module must keep, whatever its effect: run over all 24 modules.
namespace
{
struct ModuleCase
{
    int module;
};

class ModuleProperties : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        processor.engine.prepare ({ 44100.0, 512, 2 });
        // mut's calls reach a module inside processor.engine. processor is declared before mut, so
        // it is built first and outlives it.
        mut = allModules (processor.engine)[(size_t) GetParam()];
        mut.prepare ({ 44100.0, 512, 2 });
    }

    // Every parameter of the module, through the engine's clamping setters.
    void setModuleParameters (std::function<float (const ParamSpec&)> valueOf) { setModuleParameters (processor.engine, valueOf); }
    // Takes the engine as an argument so the same settings can go to a second processor's engine.
    // It scans the whole table and keeps only entries whose module matches mut.id.
    void setModuleParameters (EffectEngine& engine, std::function<float (const ParamSpec&)> valueOf) const
    {
        for (int i = 0; i < ParamIndex::count; ++i)
        {
            const auto& spec = parameterTable[(size_t) i];
            if (spec.module != mut.id)
                continue;
            // Follow is set per module through setFollow, keyed by the module id; every other
            // parameter is set by its table index.
            if (spec.role == ParamRole::Follow)
                engine.setFollow (mut.id, valueOf (spec));
            else
                engine.setParameter (i, valueOf (spec));
        }
    }

    // Stutter slices last 1000 samples and refresh cycles last 4000. For example, i = 2500 gives {
    // 500, 1000, 2500, 4000 }.
    static SlicePosition positionAt (int i) { return { i % 1000, 1000, i % 4000, 4000 }; }

    PLTrellionAudioProcessor processor;
    ModuleUnderTest mut;
};

// Draws uniformly within [minimum, maximum) and rounds Whole and Follow values. For example, a 0
// to 6 range with nextFloat 0.55 gives 3.3, which rounds to 3.
float randomIn (juce::Random& r, const ParamSpec& spec)
{
    const float v = spec.minimum + r.nextFloat() * (spec.maximum - spec.minimum);
    return spec.role == ParamRole::Whole || spec.role == ParamRole::Follow ? std::round (v) : v;
}
} // namespace

TEST_P (ModuleProperties, SilenceGivesFiniteOutput)
{
    // Follow 0, every Mix at 100 and the rest at their defaults, so the module's full effect is
    // heard.
    setModuleParameters ([] (const ParamSpec& s) { return s.role == ParamRole::Follow ? 0.0f : (juce::String (s.id).contains ("Mix") ? 100.0f : s.defaultValue); });
    mut.reset();
    // 4000 frames cover one whole refresh cycle of positionAt and four stutter slices.
    for (int i = 0; i < 4000; ++i)
        for (int ch = 0; ch < 2; ++ch)
            ASSERT_TRUE (std::isfinite (mut.process (0.0f, ch, positionAt (i)))) << mut.name << " " << i;
}

TEST_P (ModuleProperties, NoiseAtRandomSettingsStaysFiniteAndBounded)
{
    // The seed differs per module but is fixed, so a failure repeats with the same settings.
    juce::Random r (1000 + GetParam());
    for (int round = 0; round < 8; ++round)
    {
        // nextInt (2) gives only 0 or 1. Follow never reaches 2 here, the value
        // InactiveFollowPassesInputBitExactly uses for bit-exact pass-through.
        setModuleParameters ([&r] (const ParamSpec& s) { return s.role == ParamRole::Follow ? (float) r.nextInt (2) : randomIn (r, s); });
        mut.reset();
        for (int i = 0; i < 3000; ++i)
            for (int ch = 0; ch < 2; ++ch)
            {
                // Input is uniform in [-1, 1).
                const float y = mut.process (r.nextFloat() * 2.0f - 1.0f, ch, positionAt (i));
                // Input and output gains reach +24 dB each: 16 x 16 is the loudest honest result.
                ASSERT_TRUE (std::isfinite (y) && std::abs (y) < 1000.0f) << mut.name << " round " << round << " sample " << i << " -> " << y;
            }
    }
}

TEST_P (ModuleProperties, RecoversFromANaNThroughTheChain)
{
    setModuleParameters ([] (const ParamSpec& s) { return s.role == ParamRole::Follow ? 0.0f : (juce::String (s.id).contains ("Mix") ? 100.0f : s.defaultValue); });
    // The module is activated here because this test drives the whole engine chain rather than the
    // module alone.
    processor.engine.activateModule (mut.id);
    auto& engine = processor.engine;
    // The limiter goes through processLimiterBlock on a one-channel, one-sample buffer that wraps
    // the local float, so the result is read back from sample. Every other module goes through
    // processModuleChain with the position's fields.
    auto run = [&] (float x, int i, int ch)
    {
        const auto pos = positionAt (i);
        if (mut.id == (int) EffectModuleId::limiter)
        {
            float sample = x;
            float* channels[1] = { &sample };
            juce::AudioBuffer<float> block (channels, 1, 1);
            engine.processLimiterBlock (block, pos);
            return sample;
        }
        return engine.processModuleChain (x, ch, pos.stutterPos, pos.stutterLen, pos.refreshPos, pos.refreshLen, true, 0);
    };

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A single NaN at frame 0 on both channels; the clean sine that follows must stay finite for
    // 2000 frames, so no NaN may stay held in the module's state.
    for (int ch = 0; ch < 2; ++ch)
        EXPECT_TRUE (std::isfinite (run (nan, 0, ch))) << mut.name;
    for (int i = 1; i < 2000; ++i)
        for (int ch = 0; ch < 2; ++ch)
            ASSERT_TRUE (std::isfinite (run (0.25f * std::sin ((float) i * 0.05f), i, ch))) << mut.name << " " << i;
}

// A host prepares again at another rate when the user changes the interface's rate or bounces
// offline at another: nothing an instance worked out at the old rate may outlive that. Run at
// 44.1 kHz, then prepared at 48 and at 96 kHz, the module sounds as a fresh one prepared there.
TEST_P (ModuleProperties, PreparedAgainAtAnotherRateSoundsAsAFreshInstance)
{
    // Every knob a quarter up its range and Mix full; swept, the twins go three quarters up.
    const auto setting = [] (bool swept)
    {
        // For example, a 0 to 100 knob gets 25, or 75 if it is a swept twin. A swept Mix twin gets
        // 50 while Mix itself stays 100.
        return [swept] (const ParamSpec& s)
        {
            const bool movedTwin = swept && s.role == ParamRole::Twin;
            if (s.role == ParamRole::Follow)
                return 0.0f;
            if (juce::String (s.id).contains ("Mix"))
                return movedTwin ? 50.0f : 100.0f;
            const float v = s.minimum + (movedTwin ? 0.75f : 0.25f) * (s.maximum - s.minimum);
            return s.role == ParamRole::Whole ? std::round (v) : v;
        };
    };
    // The same 0.6 s of sound whatever the rate: two tones and a decaying burst. Lo-fi's hold
    // carries over a preparation by design; each of these runs ends with the hold spent.
    const auto signal = [] (double rate, int ch)
    {
        // The length follows the rate: 26460 samples at 44.1 kHz, 28800 at 48 kHz and 57600 at 96
        // kHz.
        std::vector<float> x ((size_t) (0.6 * rate));
        for (size_t i = 0; i < x.size(); ++i)
        {
            const double t = (double) i / rate;
            // A 220 Hz tone on the left and 330 Hz on the right, plus a 3100 Hz burst that decays
            // as exp (-8 t).
            x[i] = (float) (0.3 * std::sin (2.0 * juce::MathConstants<double>::pi * (220.0 + 110.0 * ch) * t)
                            + 0.2 * std::sin (2.0 * juce::MathConstants<double>::pi * 3100.0 * t) * std::exp (-8.0 * t));
        }
        return x;
    };
    // Interleaves the output as left then right for each frame, calling process for both channels
    // with the same position.
    const auto render = [&signal] (ModuleUnderTest& m, double rate)
    {
        const auto left = signal (rate, 0), right = signal (rate, 1);
        std::vector<float> out (left.size() * 2);
        for (size_t i = 0; i < left.size(); ++i)
        {
            out[2 * i] = m.process (left[i], 0, positionAt ((int) i));
            out[2 * i + 1] = m.process (right[i], 1, positionAt ((int) i));
        }
        return out;
    };

    for (const bool swept : { false, true })
    {
        SCOPED_TRACE (swept ? "swept" : "still");
        setModuleParameters (setting (swept));
        // mut runs a full pass at 44.1 kHz first, so it carries state into the preparations that
        // follow.
        mut.prepare ({ 44100.0, 512, 2 });
        mut.seedNoise (1);
        render (mut, 44100.0);

        for (const double rate : { 48000.0, 96000.0 })
        {
            SCOPED_TRACE (rate);
            // A new processor for each rate, so the reference instance has never run at any other
            // rate.
            PLTrellionAudioProcessor freshProcessor;
            auto fresh = allModules (freshProcessor.engine)[(size_t) GetParam()];
            setModuleParameters (freshProcessor.engine, setting (swept));
            fresh.prepare ({ rate, 512, 2 });
            mut.prepare ({ rate, 512, 2 });
            // Both instances are seeded alike just before rendering, so any noise they draw
            // matches.
            fresh.seedNoise (2);
            mut.seedNoise (2);

            const auto expected = render (fresh, rate), actual = render (mut, rate);
            int differing = 0, first = -1;
            float largest = 0.0f;
            // Tests ! (a == b) so that a NaN in either output counts as a difference. first
            // records the frame, i / 2, of the first mismatch.
            for (size_t i = 0; i < expected.size(); ++i)
                if (! (actual[i] == expected[i]))
                {
                    first = first < 0 ? (int) i / 2 : first;
                    ++differing;
                    largest = std::max (largest, std::abs (actual[i] - expected[i]));
                }
            EXPECT_EQ (differing, 0) << mut.name << ": from frame " << first << ", up to " << largest;
        }
    }
}

TEST_P (ModuleProperties, InactiveFollowPassesInputBitExactly)
{
    // Follow 2 is the Inactive choice; with every other parameter random, the output must equal
    // the input exactly.
    juce::Random r (77 + GetParam());
    setModuleParameters ([&r] (const ParamSpec& s) { return s.role == ParamRole::Follow ? 2.0f : randomIn (r, s); });
    mut.reset();
    for (int i = 0; i < 2000; ++i)
        for (int ch = 0; ch < 2; ++ch)
        {
            const float x = r.nextFloat() * 2.0f - 1.0f;
            ASSERT_EQ (mut.process (x, ch, positionAt (i)), x) << mut.name;
        }
}

TEST_P (ModuleProperties, MixOffFollowsTheModulesMixLaw)
{
    // Modules whose mix-off result is the untouched input; the others apply Input and Output.
    static const std::set<juce::String> dryAtMixOff { "gate", "saturation", "distortion", "sidechain", "lofi" };
    // If decibelsToGain is 10^(dB / 20), the expected gain for the other modules is about 1.995 x
    // 0.708, about 1.41, so 0.3 should come out near 0.424.
    const float inputDb = 6.0f, outputDb = -3.0f;
    setModuleParameters ([&] (const ParamSpec& s)
    {
        const juce::String id (s.id);
        if (s.role == ParamRole::Follow) return 0.0f;
        if (id.contains ("Mix")) return 0.0f;
        if (id.contains ("Input")) return inputDb;
        if (id.contains ("Output")) return outputDb;
        return s.defaultValue;
    });
    mut.reset();
    // Looked up by mut.name, which holds the parameter prefix such as "gate".
    const float expectedGain = dryAtMixOff.count (mut.name) > 0 ? 1.0f
                                                                 : decibelsToGain (inputDb) * decibelsToGain (outputDb);
    // Smoothed mixes need their glide to reach 0 first.
    for (int i = 0; i < 2000; ++i)
        mut.process (0.3f, i & 1, positionAt (i));
    // Checks only channel 0, after 2000 frames of alternating channels have let the mix settle.
    for (int i = 2000; i < 2100; ++i)
        EXPECT_NEAR (mut.process (0.3f, 0, positionAt (i)), 0.3f * expectedGain, 1e-4) << mut.name;
}

// Each case is named after its module's title with spaces removed.
INSTANTIATE_TEST_SUITE_P (AllModules, ModuleProperties, ::testing::Range (0, numEffectModules),
                          [] (const ::testing::TestParamInfo<int>& param) { return getModuleTitle (param.param).replace (" ", "").toStdString(); });
