/*
 * Two instances of one module get the same knobs and preparation; one processes a multi-channel
 * burst signal in runs of 200 via ModuleRunner::run, the other gets it one sample and one channel
 * at a time through processOneSample, and every output must be equal. The tests below choose each
 * module's knobs and the prepared and run channel counts.
 */
#include <gtest/gtest.h>
#include "ModuleRunner.h"
#include "ModuleSignals.h"
#include "engine/modules/CompressorModule.h"
#include "engine/modules/DeesserModule.h"
#include "engine/modules/TremoloModule.h"

using namespace ModuleSignals;

// The compressor, de-esser and tremolo work whole runs in spans, stage by stage; sample by
// sample, channel after channel, they must give the same bits. Runs of 200 cut the spans at
// uneven places, a Mix sweep from 0 leaves the first sample's effect off, and layouts in which
// channels share state (three channels on two detectors, stereo through a mono-prepared
// de-esser) must keep the per-sample order.
namespace
{
using Knobs = std::initializer_list<std::pair<int, std::pair<float, float>>>;

// preparedChannels and runChannels may differ: the calls below run three channels through a stereo
// preparation and two through a mono one.
template <typename Module>
void expectRunsMatchSamples (const char* name, Knobs knobs, int preparedChannels, int runChannels)
{
    // Each knob pair is a start and end value; equal values hold the knob still.
    auto setUp = [&] (Module& m)
    {
        for (const auto& [index, values] : knobs)
            setKnob (m.frame, index, values.first, values.second);
        m.prepare (spec (48000.0, preparedChannels));
    };
    // Two instances, because filter and detector state carries from sample to sample; one shared
    // instance would mix the two histories.
    Module whole, single;
    setUp (whole);
    setUp (single);

    const int len = 6000;
    const SlicePosition start { 0, len, 0, len };
    std::vector<std::vector<float>> channels;
    for (int c = 0; c < runChannels; ++c)
    {
        // Each channel gets its own tone, at 300 + 2900c Hz, plus a 7 kHz burst that is on while i
        // / 700 is even (samples 0 to 699, 1400 to 2099, and so on), so levels keep rising and
        // falling.
        auto tone = sine (300.0 + 2900.0 * c, 48000.0, len, 0.9f);
        const auto burst = sine (7000.0, 48000.0, len, 0.6f);
        for (int i = 0; i < len; ++i)
            tone[(size_t) i] += (i / 700) % 2 == 0 ? burst[(size_t) i] : 0.0f;
        channels.push_back (tone);
    }
    // The run overwrites channels in place, so the untouched input is kept for the one-sample
    // pass.
    const auto input = channels;
    ModuleRunner::run (whole, channels, 200, start);

    // Samples outermost and channels innermost, so channels that share state are visited in the
    // same order as within a run.
    for (int i = 0; i < len; ++i)
        for (int c = 0; c < runChannels; ++c)
        {
            // Passing position i of len puts any knob sweep at the same progress the run gives
            // that sample.
            const float y = processOneSample (single, input[(size_t) c][(size_t) i], c, { i, len, i, len });
            ASSERT_EQ (channels[(size_t) c][(size_t) i], y) << name << " channel " << c << " sample " << i;
        }
}
} // namespace

TEST (DynamicsModuleRuns, CompressorRunsMatchOneSampleRuns)
{
    // These knobs are mostly fixed, but Mix, Input and Output still sweep.
    const Knobs still { { ParamIndex::compressorThreshold, { -24.0f, -24.0f } }, { ParamIndex::compressorRatio, { 6.0f, 6.0f } },
                        { ParamIndex::compressorAttack, { 0.5f, 0.5f } }, { ParamIndex::compressorRelease, { 40.0f, 40.0f } },
                        { ParamIndex::compressorMix, { 0.0f, 100.0f } }, { ParamIndex::compressorInput, { 3.0f, -6.0f } },
                        { ParamIndex::compressorOutput, { -2.0f, 5.0f } } };
    expectRunsMatchSamples<CompressorModule> ("compressor stereo", still, 2, 2);
    expectRunsMatchSamples<CompressorModule> ("compressor mono", still, 1, 1);
    expectRunsMatchSamples<CompressorModule> ("compressor three channels", still, 2, 3);
    expectRunsMatchSamples<CompressorModule> ("compressor swept", { { ParamIndex::compressorThreshold, { -6.0f, -40.0f } },
                                                                    { ParamIndex::compressorRatio, { 2.0f, 12.0f } },
                                                                    { ParamIndex::compressorMix, { 100.0f, 100.0f } } }, 2, 2);
}

TEST (DynamicsModuleRuns, DeesserRunsMatchOneSampleRuns)
{
    const Knobs still { { ParamIndex::deesserFreq, { 3000.0f, 3000.0f } }, { ParamIndex::deesserThreshold, { -30.0f, -30.0f } },
                        { ParamIndex::deesserMix, { 0.0f, 100.0f } }, { ParamIndex::deesserOutput, { 2.0f, -4.0f } } };
    expectRunsMatchSamples<DeesserModule> ("de-esser stereo", still, 2, 2);
    expectRunsMatchSamples<DeesserModule> ("de-esser stereo through one block", still, 1, 2);
    expectRunsMatchSamples<DeesserModule> ("de-esser gliding", { { ParamIndex::deesserFreq, { 1500.0f, 9000.0f } },
                                                                 { ParamIndex::deesserThreshold, { -10.0f, -45.0f } },
                                                                 { ParamIndex::deesserMix, { 100.0f, 100.0f } } }, 2, 2);
}

TEST (DynamicsModuleRuns, TremoloRunsMatchOneSampleRuns)
{
    expectRunsMatchSamples<TremoloModule> ("tremolo still", { { ParamIndex::tremoloSpeed, { 7.0f, 7.0f } }, { ParamIndex::tremoloDepth, { 80.0f, 80.0f } },
                                                              { ParamIndex::tremoloMix, { 100.0f, 100.0f } } }, 2, 2);
    // This sweep also runs three channels through a stereo preparation.
    expectRunsMatchSamples<TremoloModule> ("tremolo swept", { { ParamIndex::tremoloSpeed, { 2.0f, 19.0f } }, { ParamIndex::tremoloDepth, { 10.0f, 100.0f } },
                                                              { ParamIndex::tremoloMix, { 0.0f, 100.0f } }, { ParamIndex::tremoloInput, { -3.0f, 3.0f } } }, 2, 3);
}
