#include <gtest/gtest.h>
#include "ModuleRunner.h"
#include "ModuleSignals.h"
#include "engine/ModuleChain.h"

using namespace ModuleSignals;

// The saturation, distortion, bitcrusher, lo-fi, tape, vibrato, chorus and flanger modules give
// the same stereo output in whole runs as sample by sample, with every knob swept over the slice
// (their noise sources start alike in every instance). The vinyl's noise differs per instance by
// design.
namespace
{
template <typename Module>
void expectRunsMatchSamples (const char* name, std::initializer_list<std::pair<int, std::pair<float, float>>> knobs,
                             double sampleRate = 48000.0, int runLength = 256)
{
    auto setUp = [&] (Module& m)
    {
        for (const auto& [index, values] : knobs)
            setKnob (m.frame, index, values.first, values.second);
        m.prepare (spec (sampleRate));
    };
    Module whole, single;
    setUp (whole);
    setUp (single);

    const int len = 4096;
    const SlicePosition start { 0, len, 0, len };
    std::vector<std::vector<float>> channels { sine (330.0, sampleRate, len, 0.7f), sine (1250.0, sampleRate, len, 0.5f) };
    const auto input = channels;
    ModuleRunner::run (whole, channels, runLength, start);

    for (int i = 0; i < len; ++i)
        for (int c = 0; c < 2; ++c)
        {
            const float y = processOneSample (single, input[(size_t) c][(size_t) i], c, { i, len, i, len });
            ASSERT_NEAR (channels[(size_t) c][(size_t) i], y, 1.0e-6f) << name << " at " << sampleRate << " Hz, channel " << c << " sample " << i;
        }
}
} // namespace

TEST (SoundModuleRuns, MatchOneSampleRunsWhileEveryKnobSweeps)
{
    expectRunsMatchSamples<SaturationModule> ("saturation", { { ParamIndex::saturationDrive, { 10.0f, 90.0f } }, { ParamIndex::saturationWarmth, { 80.0f, 5.0f } },
                                                              { ParamIndex::saturationMix, { 100.0f, 40.0f } }, { ParamIndex::saturationInput, { 6.0f, -3.0f } },
                                                              { ParamIndex::saturationOutput, { -2.0f, 4.0f } } });
    expectRunsMatchSamples<DistortionModule> ("distortion", { { ParamIndex::distortionDrive, { 0.0f, 100.0f } }, { ParamIndex::distortionTone, { 20.0f, 95.0f } },
                                                              { ParamIndex::distortionMix, { 60.0f, 100.0f } }, { ParamIndex::distortionOutput, { 0.0f, -6.0f } } });
    expectRunsMatchSamples<BitcrusherModule> ("bitcrusher", { { ParamIndex::bitcrusherBit, { 2.0f, 16.0f } }, { ParamIndex::bitcrusherMix, { 100.0f, 0.0f } },
                                                              { ParamIndex::bitcrusherOutput, { 3.0f, -9.0f } } });
    expectRunsMatchSamples<LofiModule> ("lofi", { { ParamIndex::lofiDegrade, { 100.0f, 0.0f } }, { ParamIndex::lofiMix, { 0.0f, 100.0f } },
                                                  { ParamIndex::lofiInput, { -6.0f, 6.0f } } });
    expectRunsMatchSamples<TapesimModule> ("tapesim", { { ParamIndex::tapesimWow, { 100.0f, 10.0f } }, { ParamIndex::tapesimFlutter, { 0.0f, 100.0f } },
                                                        { ParamIndex::tapesimMix, { 100.0f, 30.0f } }, { ParamIndex::tapesimOutput, { -1.0f, 1.0f } } });
}

// The modulated delays work through a run in stretches; a mix that starts at 0 keeps the first
// samples of the slice out of them. Very high and very low rates move their delays to the ends
// of the rings, where the chorus stores and reads sample by sample again.
TEST (SoundModuleRuns, ModulatedDelaysMatchOneSampleRunsWhileEveryKnobSweeps)
{
    for (double rate : { 48000.0, 44100.0, 600000.0, 200.0 })
        for (int runLength : { 256, 61 })
        {
            expectRunsMatchSamples<VibratoModule> ("vibrato", { { ParamIndex::vibratoRate, { 0.5f, 10.0f } }, { ParamIndex::vibratoDepth, { 100.0f, 0.0f } },
                                                                { ParamIndex::vibratoMix, { 0.0f, 100.0f } }, { ParamIndex::vibratoInput, { -3.0f, 3.0f } },
                                                                { ParamIndex::vibratoOutput, { 2.0f, -2.0f } } }, rate, runLength);
            expectRunsMatchSamples<ChorusModule> ("chorus", { { ParamIndex::chorusDepth, { 100.0f, 0.0f } }, { ParamIndex::chorusRate, { 0.1f, 10.0f } },
                                                              { ParamIndex::chorusMix, { 0.0f, 100.0f } }, { ParamIndex::chorusInput, { 6.0f, -6.0f } },
                                                              { ParamIndex::chorusOutput, { -1.0f, 3.0f } } }, rate, runLength);
            expectRunsMatchSamples<FlangerModule> ("flanger", { { ParamIndex::flangerDepth, { 0.0f, 100.0f } }, { ParamIndex::flangerRate, { 20.0f, 0.1f } },
                                                                { ParamIndex::flangerFeedback, { -0.95f, 0.95f } }, { ParamIndex::flangerMix, { 0.0f, 100.0f } },
                                                                { ParamIndex::flangerOutput, { 4.0f, -4.0f } } }, rate, runLength);
        }
}
