/*
 * Checks that each effect module listed here gives bit-identical output whether it is fed one
 * sample at a time or in runs of many lengths. For each case, expectCutsChangeNothing builds two
 * instances with the same follow mode and settings and prepares both. It runs seeded noise through
 * runSampleBySample and an identical copy through runInCutRuns, then counts the samples whose
 * float bits differ. Both paths take each sample's slice position from positionAt by its absolute
 * index, so the only difference between them is how the samples are grouped into calls. The whole
 * comparison is repeated for one, two and three channels.
 */
#include <cstring>
#include <gtest/gtest.h>
#include "ModuleRunner.h"
#include "ModuleSignals.h"
#include "engine/modules/ChorusModule.h"
#include "engine/modules/CompressorModule.h"
#include "engine/modules/DeesserModule.h"
#include "engine/modules/DistortionModule.h"
#include "engine/modules/FadeModule.h"
#include "engine/modules/FlangerModule.h"
#include "engine/modules/HipassModule.h"
#include "engine/modules/LofiModule.h"
#include "engine/modules/LopassModule.h"
#include "engine/modules/PhaserModule.h"
#include "engine/modules/SaturationModule.h"
#include "engine/modules/SidechainModule.h"
#include "engine/modules/SpreadModule.h"
#include "engine/modules/TapesimModule.h"
#include "engine/modules/TremoloModule.h"
#include "engine/modules/VibratoModule.h"

using namespace ModuleSignals;

// The modules that work a stretch of samples at a time must give, bit for bit, what they give one
// sample at a time: however the engine cuts its runs, whatever sweeps, and where the mix is off
// for single samples inside a stretch. Runs of more than two channels take the per-sample road,
// where the third channel shares the second's state and must take its turn after it.
namespace
{
// Slices of 700 samples: with Mix sweeping up from 0 the first sample of each slice has its mix off.
SlicePosition positionAt (int i)
{
    // The first pair places i in a 700-sample slice and the second in a 2800-sample span four
    // slices long; i = 1450 gives { 50, 700, 1450, 2800 }. Because the result depends only on i, a
    // sample gets the same position whichever path processes it.
    return { i % 700, 700, i % 2800, 2800 };
}

std::vector<std::vector<float>> noise (int channels, int numSamples)
{
    // The fixed seed 31 gives the same noise on every run, with values in [-0.8, 0.8) since
    // nextFloat returns values from 0 up to 1.
    juce::Random r (31);
    // Every channel has numSamples entries, and both runners take the frame count from channel 0.
    std::vector<std::vector<float>> signal ((size_t) channels, std::vector<float> ((size_t) numSamples));
    for (auto& channel : signal)
        for (auto& x : channel)
            x = 1.6f * (r.nextFloat() - 0.5f);
    return signal;
}

// One sample at a time, the channels of each frame in order.
template <typename Module>
void runSampleBySample (Module& module, std::vector<std::vector<float>>& signal)
{
    // Works in place, frame by frame: at each index it processes channel 0, then 1, then 2, the
    // order in which the third channel must follow the second.
    for (size_t i = 0; i < signal[0].size(); ++i)
        for (size_t c = 0; c < signal.size(); ++c)
            signal[c][i] = processOneSample (module, signal[c][i], (int) c, positionAt ((int) i));
}

// Runs that end at each slice boundary and in between, at every length from 1 up.
template <typename Module>
void runInCutRuns (Module& module, std::vector<std::vector<float>>& signal)
{
    const int total = (int) signal[0].size();
    // There is one pointer per channel, re-aimed at the current offset before each run so the
    // module reads and writes the signal in place.
    std::vector<float*> pointers (signal.size());
    int length = 1;
    for (int offset = 0; offset < total;)
    {
        // The run is the shortest of the current length, what is left of the signal, and the
        // distance to the next 700-sample boundary, so no run crosses a slice. At offset 690 with
        // length 52 the run is 10 samples, and the next one starts a fresh slice at 700.
        const int n = std::min ({ length, total - offset, 700 - offset % 700 });
        for (size_t c = 0; c < signal.size(); ++c)
            pointers[c] = signal[c].data() + offset;
        ModuleRun run;
        run.channels = pointers.data();
        run.numChannels = (int) signal.size();
        run.numSamples = n;
        // The run's start is the same position runSampleBySample uses for this index.
        run.start = positionAt (offset);
        module.process (run);
        offset += n;
        // Lengths step by 17 from 1 (1, 18, 35, ...) until they pass 300, then wrap: 290 becomes
        // 307, and 307 becomes 307 % 300 + 17 = 24. Over 6000 samples this tries many lengths,
        // besides the runs shortened at slice ends.
        length = length % 300 + 17;
    }
}

// A knob and its Range twin, or a whole-number parameter (range ignored).
struct Setting
{
    int index;
    // In the cases below, an equal value and range hold a knob still and differing ones make it
    // sweep, as Input 3, 3 and Mix 0, 100 show.
    float value, range;
};

// follow defaults to followStutter; the sidechain and fade cases also pass followRefresh.
template <typename Module>
void expectCutsChangeNothing (const std::vector<Setting>& settings, int follow = followStutter)
{
    for (int channels : { 1, 2, 3 })
    {
        // The two instances are separate, so state built up by one path never reaches the other,
        // and fresh ones are made for each channel count.
        auto perSample = std::make_unique<Module>(), cut = std::make_unique<Module>();
        for (auto* m : { perSample.get(), cut.get() })
        {
            // Follow mode and settings go in before prepare and are the same for both modules, so
            // the two start from identical state.
            m->frame.setFollowMode (follow);
            for (const auto& s : settings)
            {
                // Whole-number parameters go through setWhole with the value alone; all others go
                // through setKnob with both value and range.
                if (parameterTable[(size_t) s.index].role == ParamRole::Whole)
                    setWhole (m->frame, s.index, s.value);
                else
                    setKnob (m->frame, s.index, s.value, s.range);
            }
            // Both modules are prepared with a two-channel spec at 44.1 kHz, whatever the channel
            // count of the runs.
            m->prepare (spec (44100.0, 2));
        }
        // actual is a copy of the same noise, so any difference comes from the cutting alone. The
        // 6000 samples cover eight full slices and part of a ninth, which is more than two
        // 2800-sample spans.
        auto expected = noise (channels, 6000), actual = expected;
        runSampleBySample (*perSample, expected);
        runInCutRuns (*cut, actual);

        int differing = 0;
        // memcmp compares bit patterns, so 0.0 against -0.0 counts as a difference where == would
        // not, and two identical NaNs count as equal where == would call them different.
        for (size_t c = 0; c < expected.size(); ++c)
            for (size_t i = 0; i < expected[c].size(); ++i)
                differing += std::memcmp (&expected[c][i], &actual[c][i], sizeof (float)) != 0 ? 1 : 0;
        // The failure reports the count of differing samples, along with the channel count and
        // follow mode of the failing case.
        EXPECT_EQ (differing, 0) << channels << " channels, follow " << follow;
    }
}
} // namespace

// In every case Mix sweeps up from 0 over each slice and Input and Output stay put.
TEST (RunCutting, LowPassSweepingFreqAndSettled)
{
    namespace P = ParamIndex;
    // Freq sweeps between 2000 and 300, with Q 4 and Slope 3.
    expectCutsChangeNothing<LopassModule> ({ { P::lopassMix, 0, 100 }, { P::lopassInput, 3, 3 }, { P::lopassOutput, -2, -2 },
                                             { P::lopassFreq, 2000, 300 }, { P::lopassQ, 4, 4 }, { P::lopassSlope, 3, 0 } });
    // Everything but Mix is held still here, with Q 0.707 and Slope 4.
    expectCutsChangeNothing<LopassModule> ({ { P::lopassMix, 0, 100 }, { P::lopassInput, 3, 3 }, { P::lopassOutput, -2, -2 },
                                             { P::lopassFreq, 1200, 1200 }, { P::lopassQ, 0.707f, 0.707f }, { P::lopassSlope, 4, 0 } });
}

TEST (RunCutting, HighPassSweepingQ)
{
    namespace P = ParamIndex;
    // Only Q sweeps, between 6 and 1, with Slope 1.
    expectCutsChangeNothing<HipassModule> ({ { P::hipassMix, 0, 100 }, { P::hipassInput, 3, 3 }, { P::hipassOutput, -2, -2 },
                                             { P::hipassFreq, 500, 500 }, { P::hipassQ, 6, 1 }, { P::hipassSlope, 1, 0 } });
}

TEST (RunCutting, PhaserSweepingAndStill)
{
    namespace P = ParamIndex;
    // Depth and Rate sweep at Order 4.
    expectCutsChangeNothing<PhaserModule> ({ { P::phaserMix, 0, 100 }, { P::phaserInput, 3, 3 }, { P::phaserOutput, -2, -2 },
                                             { P::phaserDepth, 80, 20 }, { P::phaserRate, 3, 0.5f }, { P::phaserOrder, 4, 0 } });
    // Depth 60 and Rate 2 are held still at Order 6.
    expectCutsChangeNothing<PhaserModule> ({ { P::phaserMix, 0, 100 }, { P::phaserInput, 3, 3 }, { P::phaserOutput, -2, -2 },
                                             { P::phaserDepth, 60, 60 }, { P::phaserRate, 2, 2 }, { P::phaserOrder, 6, 0 } });
}

TEST (RunCutting, TapeSweepingAndStill)
{
    namespace P = ParamIndex;
    // Wow and Flutter both sweep.
    expectCutsChangeNothing<TapesimModule> ({ { P::tapesimMix, 0, 100 }, { P::tapesimInput, 3, 3 }, { P::tapesimOutput, -2, -2 },
                                              { P::tapesimWow, 70, 10 }, { P::tapesimFlutter, 40, 90 } });
    // Wow is held at 100 and Flutter at 0.
    expectCutsChangeNothing<TapesimModule> ({ { P::tapesimMix, 0, 100 }, { P::tapesimInput, 3, 3 }, { P::tapesimOutput, -2, -2 },
                                              { P::tapesimWow, 100, 100 }, { P::tapesimFlutter, 0, 0 } });
}

TEST (RunCutting, SaturationSweepingAndStill)
{
    namespace P = ParamIndex;
    // Drive and Warmth both sweep.
    expectCutsChangeNothing<SaturationModule> ({ { P::saturationMix, 0, 100 }, { P::saturationInput, 3, 3 },
                                                 { P::saturationOutput, -2, -2 }, { P::saturationDrive, 90, 20 },
                                                 { P::saturationWarmth, 10, 80 } });
    // Drive sweeps up to 100 while Warmth stays at 60.
    expectCutsChangeNothing<SaturationModule> ({ { P::saturationMix, 0, 100 }, { P::saturationInput, 3, 3 },
                                                 { P::saturationOutput, -2, -2 }, { P::saturationDrive, 30, 100 },
                                                 { P::saturationWarmth, 60, 60 } });
}

TEST (RunCutting, DistortionSweepingAndStill)
{
    namespace P = ParamIndex;
    // Drive and Tone both sweep.
    expectCutsChangeNothing<DistortionModule> ({ { P::distortionMix, 0, 100 }, { P::distortionInput, 3, 3 },
                                                 { P::distortionOutput, -2, -2 }, { P::distortionDrive, 70, 20 },
                                                 { P::distortionTone, 30, 90 } });
    // Drive and Tone are both held still.
    expectCutsChangeNothing<DistortionModule> ({ { P::distortionMix, 0, 100 }, { P::distortionInput, 3, 3 },
                                                 { P::distortionOutput, -2, -2 }, { P::distortionDrive, 80, 80 },
                                                 { P::distortionTone, 40, 40 } });
}

TEST (RunCutting, CompressorStillAndSweeping)
{
    namespace P = ParamIndex;
    // Threshold, Ratio, Attack and Release are all held still, with Input at 6.
    expectCutsChangeNothing<CompressorModule> ({ { P::compressorMix, 0, 100 }, { P::compressorInput, 6, 6 },
                                                 { P::compressorOutput, -2, -2 }, { P::compressorThreshold, -24, -24 },
                                                 { P::compressorRatio, 6, 6 }, { P::compressorAttack, 0.5f, 0.5f },
                                                 { P::compressorRelease, 40, 40 } });
    // Threshold and Ratio sweep while Attack and Release stay put.
    expectCutsChangeNothing<CompressorModule> ({ { P::compressorMix, 0, 100 }, { P::compressorInput, 6, 6 },
                                                 { P::compressorOutput, -2, -2 }, { P::compressorThreshold, -6, -40 },
                                                 { P::compressorRatio, 2, 12 }, { P::compressorAttack, 0.5f, 0.5f },
                                                 { P::compressorRelease, 40, 40 } });
}

TEST (RunCutting, DeesserStillAndSweeping)
{
    namespace P = ParamIndex;
    // Freq and Threshold are held still.
    expectCutsChangeNothing<DeesserModule> ({ { P::deesserMix, 0, 100 }, { P::deesserInput, 3, 3 }, { P::deesserOutput, -2, -2 },
                                              { P::deesserFreq, 3000, 3000 }, { P::deesserThreshold, -30, -30 } });
    // Freq sweeps between 1500 and 9000 and Threshold between -10 and -45.
    expectCutsChangeNothing<DeesserModule> ({ { P::deesserMix, 0, 100 }, { P::deesserInput, 3, 3 }, { P::deesserOutput, -2, -2 },
                                              { P::deesserFreq, 1500, 9000 }, { P::deesserThreshold, -10, -45 } });
}

TEST (RunCutting, TremoloSweepingAndStill)
{
    namespace P = ParamIndex;
    // Speed and Depth both sweep.
    expectCutsChangeNothing<TremoloModule> ({ { P::tremoloMix, 0, 100 }, { P::tremoloInput, 3, 3 }, { P::tremoloOutput, -2, -2 },
                                              { P::tremoloSpeed, 2, 19 }, { P::tremoloDepth, 10, 100 } });
    // Speed is held at 7 and Depth at 80.
    expectCutsChangeNothing<TremoloModule> ({ { P::tremoloMix, 0, 100 }, { P::tremoloInput, 3, 3 }, { P::tremoloOutput, -2, -2 },
                                              { P::tremoloSpeed, 7, 7 }, { P::tremoloDepth, 80, 80 } });
}

TEST (RunCutting, ChorusSweepingAndStill)
{
    namespace P = ParamIndex;
    // Depth sweeps from 100 down to 0 and Rate from 0.1 up to 10.
    expectCutsChangeNothing<ChorusModule> ({ { P::chorusMix, 0, 100 }, { P::chorusInput, 3, 3 }, { P::chorusOutput, -2, -2 },
                                             { P::chorusDepth, 100, 0 }, { P::chorusRate, 0.1f, 10 } });
    // Depth and Rate are held still.
    expectCutsChangeNothing<ChorusModule> ({ { P::chorusMix, 0, 100 }, { P::chorusInput, 3, 3 }, { P::chorusOutput, -2, -2 },
                                             { P::chorusDepth, 60, 60 }, { P::chorusRate, 2, 2 } });
}

TEST (RunCutting, FlangerSweepingAndStill)
{
    namespace P = ParamIndex;
    // Depth, Rate and Feedback all sweep, with Feedback crossing zero on its way from -0.95 to
    // 0.95.
    expectCutsChangeNothing<FlangerModule> ({ { P::flangerMix, 0, 100 }, { P::flangerInput, 3, 3 }, { P::flangerOutput, -2, -2 },
                                              { P::flangerDepth, 0, 100 }, { P::flangerRate, 20, 0.1f },
                                              { P::flangerFeedback, -0.95f, 0.95f } });
    // Every knob but Mix is held, with Feedback at 0.6.
    expectCutsChangeNothing<FlangerModule> ({ { P::flangerMix, 0, 100 }, { P::flangerInput, 3, 3 }, { P::flangerOutput, -2, -2 },
                                              { P::flangerDepth, 70, 70 }, { P::flangerRate, 1, 1 }, { P::flangerFeedback, 0.6f, 0.6f } });
}

TEST (RunCutting, VibratoSweepingAndStill)
{
    namespace P = ParamIndex;
    // Rate and Depth both sweep.
    expectCutsChangeNothing<VibratoModule> ({ { P::vibratoMix, 0, 100 }, { P::vibratoInput, 3, 3 }, { P::vibratoOutput, -2, -2 },
                                              { P::vibratoRate, 0.5f, 10 }, { P::vibratoDepth, 100, 0 } });
    // Rate and Depth are held still.
    expectCutsChangeNothing<VibratoModule> ({ { P::vibratoMix, 0, 100 }, { P::vibratoInput, 3, 3 }, { P::vibratoOutput, -2, -2 },
                                              { P::vibratoRate, 4, 4 }, { P::vibratoDepth, 50, 50 } });
}

TEST (RunCutting, SidechainSweepingAndStill)
{
    namespace P = ParamIndex;
    // The sidechain module runs under both follow modes, each with a sweeping case and a still
    // one.
    for (int follow : { followStutter, followRefresh })
    {
        // Input sweeps from 3 down to -3, as well as Vol from -40 up to 0.
        expectCutsChangeNothing<SidechainModule> ({ { P::sidechainMix, 0, 100 }, { P::sidechainInput, 3, -3 },
                                                    { P::sidechainOutput, -2, -2 }, { P::sidechainVol, -40, 0 },
                                                    { P::sidechainShape, 3, 3 } }, follow);
        // Mix is held at 70 here, along with every other knob.
        expectCutsChangeNothing<SidechainModule> ({ { P::sidechainMix, 70, 70 }, { P::sidechainInput, 3, 3 },
                                                    { P::sidechainOutput, -2, -2 }, { P::sidechainVol, -12, -12 },
                                                    { P::sidechainShape, 5, 5 } }, follow);
    }
}

TEST (RunCutting, FadeSweepingAndStill)
{
    namespace P = ParamIndex;
    // The fade module also runs under both follow modes.
    for (int follow : { followStutter, followRefresh })
    {
        // Vol sweeps from -40 up to 0, with Curve 2.
        expectCutsChangeNothing<FadeModule> ({ { P::fadeMix, 0, 100 }, { P::fadeInput, 3, 3 }, { P::fadeOutput, -2, -2 },
                                               { P::fadeVol, -40, 0 }, { P::fadeCurve, 2, 2 } }, follow);
        // Vol is held at -9, with Curve 1.
        expectCutsChangeNothing<FadeModule> ({ { P::fadeMix, 0, 100 }, { P::fadeInput, 3, 3 }, { P::fadeOutput, -2, -2 },
                                               { P::fadeVol, -9, -9 }, { P::fadeCurve, 1, 1 } }, follow);
    }
}

TEST (RunCutting, LofiSweepingAndStill)
{
    namespace P = ParamIndex;
    // Degrade sweeps from 0 to 100.
    expectCutsChangeNothing<LofiModule> ({ { P::lofiMix, 0, 100 }, { P::lofiInput, 3, 3 }, { P::lofiOutput, -2, -2 },
                                           { P::lofiDegrade, 0, 100 } });
    // Degrade is held at 85.
    expectCutsChangeNothing<LofiModule> ({ { P::lofiMix, 0, 100 }, { P::lofiInput, 3, 3 }, { P::lofiOutput, -2, -2 },
                                           { P::lofiDegrade, 85, 85 } });
}

// Mono and stereo runs from the first channel go frame by frame, every other shape (one sample of
// one channel, three channels) call by call: all must agree.
TEST (RunCutting, SpreadSweepingAndStill)
{
    namespace P = ParamIndex;
    // Input, Output and Width all sweep, with Output going from -2 up to 2.
    expectCutsChangeNothing<SpreadModule> ({ { P::spreadMix, 0, 100 }, { P::spreadInput, 3, -3 }, { P::spreadOutput, -2, 2 },
                                             { P::spreadWidth, 0, 100 } });
    // Mix is held at 60 and Width at 40.
    expectCutsChangeNothing<SpreadModule> ({ { P::spreadMix, 60, 60 }, { P::spreadInput, 3, 3 }, { P::spreadOutput, -2, -2 },
                                             { P::spreadWidth, 40, 40 } });
}
