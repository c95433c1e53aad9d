/*
 * Tests how parameter changes reach the engine: every module starts off, only some parameters
 * switch a module on, and a module stays on until the next prepareToPlay. It also checks the value
 * clamps applied on hand-over, Follow modes, the global mix and gains, and reset requests taken by
 * the audio thread. Helper functions for follow progress, modulation dead bands, decibel
 * conversion, mix laws and module titles are checked directly. The last test renders audio twice
 * to show that switching a module on mid-block glides rather than jumps.
 */
#include <gtest/gtest.h>
#include "TestHelpers.h"

using namespace TestHelpers;

namespace
{
// The enum's value is the engine's module index.
int moduleOf (EffectModuleId id) { return (int) id; }

// Reads the value the engine holds in the module's frame slot that parameterTable assigns to that
// parameter, not the value in the parameter tree.
float stored (PLTrellionAudioProcessor& p, int paramIndex)
{
    const auto& spec = parameterTable[(size_t) paramIndex];
    return p.engine.getFrame (spec.module).load (spec.slot);
}
} // namespace

TEST (ModuleActivation, DefaultsLeaveEveryModuleOff)
{
    PreparedProcessor p;
    for (int m = 0; m < numEffectModules; ++m)
        EXPECT_FALSE (p.processor.engine.isModuleActive (m)) << m;
    // With every module off, the chain returns its input sample unchanged: 0.3 in, 0.3 out.
    EXPECT_EQ (p.processor.engine.processModuleChain (0.3f, 0, 10, 100, 10, 200, true, 0), 0.3f);
}

TEST (ModuleActivation, WatchedParametersSwitchModulesOn)
{
    struct Case { const char* id; float value; EffectModuleId module; bool on; };
    // Range twins, Follow, shape, order, ping-pong and a filter frequency edit leave their module
    // off; mix, input, output, attack, Q and a threshold outside the 0.001 normalised band switch
    // it on, so -29.95 does not while -29.9 does.
    const Case cases[] = {
        { "delayMix", 10.0f, EffectModuleId::delay, true },
        { "gateThreshold", -29.95f, EffectModuleId::gate, false }, // below the 0.001 normalised band
        { "gateThreshold", -29.9f, EffectModuleId::gate, true },
        { "gateThresholdRange", -10.0f, EffectModuleId::gate, false },
        { "gateFollow", 2.0f, EffectModuleId::gate, false },
        { "gateAttack", 20.0f, EffectModuleId::gate, true },
        { "sidechainShape", 3.0f, EffectModuleId::sidechain, false },
        { "phaserOrder", 4.0f, EffectModuleId::phaser, false },
        { "delayPingPong", 1.0f, EffectModuleId::delay, false },
        { "lopassFreq", 8001.0f, EffectModuleId::lopass, false },
        { "lopassQ", 2.0f, EffectModuleId::lopass, true },
        { "hipassOutput", -3.0f, EffectModuleId::hipass, true },
        { "tremoloFollow", 1.0f, EffectModuleId::tremolo, false },
        { "limiterInput", 2.0f, EffectModuleId::limiter, true },
    };
    for (const auto& c : cases)
    {
        PreparedProcessor p;
        setParam (p.processor, c.id, c.value);
        EXPECT_EQ (p.processor.engine.isModuleActive (moduleOf (c.module)), c.on) << c.id << " " << c.value;
        // No other module may be switched on as a side effect.
        int othersOn = 0;
        for (int m = 0; m < numEffectModules; ++m)
            othersOn += (m != moduleOf (c.module) && p.processor.engine.isModuleActive (m)) ? 1 : 0;
        EXPECT_EQ (othersOn, 0) << c.id;
    }
}

TEST (ModuleActivation, ModuleStaysOnUntilTheNextPrepare)
{
    PreparedProcessor p;
    const int delay = moduleOf (EffectModuleId::delay);
    setParam (p.processor, "delayMix", 10.0f);
    ASSERT_TRUE (p.processor.engine.isModuleActive (delay));
    // Switching on asks the audio thread for a reset before the module's next sample.
    EXPECT_TRUE (p.processor.engine.getFrame (delay).takeResetRequest());

    // Taking the mix back to 0 does not switch the module off; only the next prepareToPlay clears
    // the flag.
    setParam (p.processor, "delayMix", 0.0f);
    EXPECT_TRUE (p.processor.engine.isModuleActive (delay));
    p.processor.prepareToPlay (44100.0, 512);
    EXPECT_FALSE (p.processor.engine.isModuleActive (delay));
}

TEST (ModuleActivation, BeforeTheFirstPrepareOnlyTheFlagIsSet)
{
    // Without any prepare the edit sets only the active flag; the first prepareToPlay keeps it and
    // hands the stored value to the frame.
    PLTrellionAudioProcessor processor;
    setParam (processor, "reverbMix", 25.0f);
    EXPECT_TRUE (processor.engine.isModuleActive (moduleOf (EffectModuleId::reverb)));
    processor.prepareToPlay (48000.0, 256);
    EXPECT_TRUE (processor.engine.isModuleActive (moduleOf (EffectModuleId::reverb)));
    EXPECT_FLOAT_EQ (stored (processor, ParamIndex::reverbMix), 25.0f);
}

TEST (ParameterHandOver, EngineClampsAndStoredValues)
{
    struct Case { int index; float value; float expected; };
    // Values outside the engine's ranges are clamped, e.g. a 20 reverb tail to 10, a 250 pre-delay
    // to 100, a phaser order of 0 to 1; the rest pass through unchanged.
    const Case cases[] = {
        { ParamIndex::reverbTail, 20.0f, 10.0f },
        { ParamIndex::reverbTailRange, 15.0f, 10.0f },
        { ParamIndex::reverbPreDelay, 250.0f, 100.0f },
        { ParamIndex::phaserOrder, 0.0f, 1.0f },
        { ParamIndex::delayPingPong, 1.0f, 1.0f },
        { ParamIndex::delayPingPongDirection, 0.0f, 0.0f },
        { ParamIndex::gateThreshold, -60.0f, -60.0f },
        { ParamIndex::flangerFeedback, -0.95f, -0.95f },
        { ParamIndex::chorusRate, 5.0f, 5.0f },
        { ParamIndex::lopassFreq, 18000.0f, 18000.0f },
        { ParamIndex::compressorRatioRange, 7.5f, 7.5f },
        { ParamIndex::telephonePeak, 77.0f, 77.0f },
    };
    PreparedProcessor p;
    for (const auto& c : cases)
    {
        setParam (p.processor, parameterTable[(size_t) c.index].id, c.value);
        EXPECT_NEAR (stored (p.processor, c.index), c.expected, 1e-4) << parameterTable[(size_t) c.index].id;
    }

    // The setters clamp values the tree could never hold as well.
    p.processor.engine.setReverbPreDelay (-5.0f);
    EXPECT_EQ (stored (p.processor, ParamIndex::reverbPreDelay), 0.0f);
    p.processor.engine.setGateAttack (50000.0f);
    EXPECT_EQ (stored (p.processor, ParamIndex::gateAttack), 10000.0f);
    p.processor.engine.setVinylInput (-70.0f);
    EXPECT_EQ (stored (p.processor, ParamIndex::vinylInput), -60.0f);
    p.processor.engine.setSaturationDrive (300.0f); // no engine clamp for the drive modules
    EXPECT_EQ (stored (p.processor, ParamIndex::saturationDrive), 300.0f);
    p.processor.engine.setGateThreshold (std::numeric_limits<float>::quiet_NaN());
    // The earlier -60 from the table above is kept.
    EXPECT_EQ (stored (p.processor, ParamIndex::gateThreshold), -60.0f); // non-finite values are dropped
}

TEST (ParameterHandOver, FollowModesAndGlobalFields)
{
    PreparedProcessor p;
    // A Follow value of 2 makes each listed module's frame inactive; the gate, untouched by the
    // loop, still reports stutter until gateFollow 1 sets refresh.
    for (const char* id : { "limiterFollow", "compressorFollow", "spreadFollow", "reverbFollow", "sidechainFollow" })
        setParam (p.processor, id, 2.0f);
    EXPECT_EQ (p.processor.engine.getFrame (moduleOf (EffectModuleId::limiter)).getFollowMode(), followInactive);
    EXPECT_EQ (p.processor.engine.getFrame (moduleOf (EffectModuleId::sidechain)).getFollowMode(), followInactive);
    EXPECT_EQ (p.processor.engine.getFrame (moduleOf (EffectModuleId::gate)).getFollowMode(), followStutter);
    setParam (p.processor, "gateFollow", 1.0f);
    EXPECT_EQ (p.processor.engine.getFrame (moduleOf (EffectModuleId::gate)).getFollowMode(), followRefresh);

    setParam (p.processor, "mix", 40.0f);
    EXPECT_FLOAT_EQ (p.processor.getMixPercent(), 40.0f);
    setParam (p.processor, "input", -6.5f);
    setParam (p.processor, "output", 3.25f);
    EXPECT_FLOAT_EQ (p.processor.getInputGainDb(), -6.5f);
    EXPECT_FLOAT_EQ (p.processor.getOutputGainDb(), 3.25f);
}

TEST (ParameterHandOver, SidechainFollowChangeResetsOnTheAudioThread)
{
    PreparedProcessor p;
    auto& frame = p.processor.engine.getFrame (moduleOf (EffectModuleId::sidechain));
    // Drains any reset request left from preparation, so the next check sees only the Follow
    // change's request.
    frame.takeResetRequest();
    setParam (p.processor, "sidechainFollow", 1.0f);
    EXPECT_TRUE (frame.takeResetRequest());
    setParam (p.processor, "mix", 50.0f); // same Follow value again: no restart
    EXPECT_FALSE (frame.takeResetRequest());
}

TEST (ModuleFrame, ModulatedValueAndProgress)
{
    // Stutter progress is 50 / 100 = 0.5 and refresh progress 300 / 400 = 0.75; inactive gives 0,
    // and a zero-length slice gives 0 rather than a division by zero.
    const SlicePosition pos { 50, 100, 300, 400 };
    EXPECT_FLOAT_EQ (getFollowProgress (followStutter, pos), 0.5f);
    EXPECT_FLOAT_EQ (getFollowProgress (followRefresh, pos), 0.75f);
    EXPECT_FLOAT_EQ (getFollowProgress (followInactive, pos), 0.0f);
    EXPECT_FLOAT_EQ (getFollowProgress (followStutter, { 99, 100, 0, 1 }), 0.99f);
    EXPECT_FLOAT_EQ (getFollowProgress (followStutter, { 5, 0, 0, 1 }), 0.0f);

    // A target 0.0009 away is inside the dead band and returns the base exactly; outside it, 10 +
    // (20 - 10) * 0.25 = 12.5; the fourth argument sets a narrower band, within which 0.0000005
    // still counts as no change.
    EXPECT_EQ (getModulatedValue (10.0f, 10.0009f, 0.5f), 10.0f); // dead band
    EXPECT_FLOAT_EQ (getModulatedValue (10.0f, 20.0f, 0.25f), 12.5f);
    EXPECT_EQ (getModulatedValue (1.0f, 1.0000005f, 0.9f, 0.000001f), 1.0f);

    // -100 dB maps to exactly 0; below the -60 dB floor the product is 0, and at it 0.5 * 0.001 =
    // 0.0005; a gain under the 1e-8 floor reads as -100 dB.
    EXPECT_EQ (decibelsToGain (-100.0f), 0.0f);
    EXPECT_NEAR (decibelsToGain (-6.0f), 0.5011872f, 1e-6);
    EXPECT_EQ (decibelsToGainWithFloor (1.0f, -60.1f), 0.0f);
    EXPECT_NEAR (decibelsToGainWithFloor (0.5f, -60.0f), 0.0005f, 1e-7);
    EXPECT_EQ (gainToDecibels (1.0e-9f, 1.0e-8f), -100.0f);
    EXPECT_NEAR (gainToDecibels (0.1f, 1.0e-8f), -20.0f, 1e-5);

    struct LawCase { MixLaw law; float expected, expectedOff; };
    // x = 0.5, xin = 1.0, wet = 2.0, m = 0.25, outGain = 0.5
    for (auto c : { LawCase { MixLaw::dryCrossfade, 0.75f * 0.5f + 0.25f * 1.0f, 0.5f },
                    LawCase { MixLaw::wetSideOutput, 0.75f + 0.25f, 0.5f },
                    LawCase { MixLaw::gainedCrossfade, 0.5f * (0.75f + 0.5f), 0.5f },
                    LawCase { MixLaw::addedWet, 0.5f * (1.0f + 0.5f), 0.5f } })
    {
        EXPECT_FLOAT_EQ (applyMixLaw (c.law, 0.5f, 1.0f, 2.0f, 0.25f, 0.5f), c.expected);
        // With the mix off, all four laws give the same 0.5.
        EXPECT_FLOAT_EQ (applyMixOff (c.law, 0.5f, 1.0f, 0.5f), c.expectedOff);
    }
    // Index 3 is titled, and any index outside the module list, negative included, gives
    // "UNKNOWN".
    EXPECT_EQ (getModuleTitle (3), "LO PASS");
    EXPECT_EQ (getModuleTitle (24), "UNKNOWN");
    EXPECT_EQ (getModuleTitle (-1), "UNKNOWN");
}

// Switching a module on mid-slice glides in: its smoothers start from the values before the
// edit. "sidechainMix" 0 -> 100 at slice position 478 with shape 3 ramps over the 50 ms
// smoother instead of dropping between two samples, and ends where a module that was on from
// the start is.
TEST (ModuleActivation, SwitchingOnGlidesFromThePreviousValues)
{
    // The edit lands at sample 478, inside the first 512-sample block.
    constexpr int editAt = 478, total = 6000;
    auto render = [] (bool onFromTheStart)
    {
        PreparedProcessor p (48000.0, 512);
        setParam (p.processor, "sidechainShape", 3.0f);
        setParam (p.processor, "sidechainMixRange", 100.0f); // no sweep once on; the twin alone switches nothing on
        if (onFromTheStart)
            setParam (p.processor, "sidechainMix", 100.0f);
        // Preparing again after the settings means both renders start from the same freshly
        // prepared state.
        p.processor.prepareToPlay (48000.0, 512);

        auto audio = constant (2, total, 0.5f);
        // Both buffers point into audio's channels, split at editAt, so the edit falls between two
        // process calls mid-block and the output is written into audio.
        juce::AudioBuffer<float> before (audio.getArrayOfWritePointers(), 2, 0, editAt);
        juce::AudioBuffer<float> after (audio.getArrayOfWritePointers(), 2, editAt, total - editAt);
        p.process (before);
        setParam (p.processor, "sidechainMix", 100.0f);
        EXPECT_TRUE (p.processor.engine.isModuleActive ((int) EffectModuleId::sidechain));
        p.process (after);
        return audio;
    };

    const auto glided = render (false);
    const auto reference = render (true);
    // Over 2400 samples (50 ms at 48 kHz) no step between neighbours may reach 0.01, and right
    // after the edit the output is still above 0.4, close to the constant 0.5 input.
    float largestStep = 0.0f;
    for (int i = editAt - 1; i < editAt + 2400; ++i)
        largestStep = std::max (largestStep, std::abs (glided.getSample (0, i + 1) - glided.getSample (0, i)));
    EXPECT_LT (largestStep, 0.01f);
    EXPECT_GT (glided.getSample (0, editAt), 0.4f);
    // From 1300 samples after the edit the right channel must match the render whose module was on
    // from the start.
    for (int i = editAt + 1300; i < total; i += 50)
        ASSERT_NEAR (glided.getSample (1, i), reference.getSample (1, i), 1.0e-6f) << i;
}
