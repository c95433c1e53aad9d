#include <memory>
#include <gtest/gtest.h>
#include "ModuleRunner.h"
#include "ModuleSignals.h"
#include "engine/modules/TremoloModule.h"

using namespace ModuleSignals;

namespace
{
std::unique_ptr<TremoloModule> makeTremolo (float speed, float depth, float mix, double rate, int channels)
{
    auto tremolo = std::make_unique<TremoloModule>();
    setKnob (tremolo->frame, ParamIndex::tremoloSpeed, speed);
    setKnob (tremolo->frame, ParamIndex::tremoloDepth, depth);
    setKnob (tremolo->frame, ParamIndex::tremoloMix, mix);
    tremolo->prepare (spec (rate, channels));
    return tremolo;
}
} // namespace

// On DC the gain swings between 1 - depth and 1, once per 1 / Speed seconds, the same on every
// channel, and the oscillator advances once per frame whatever the channel count.
TEST (TremoloModule, GainOnDc)
{
    struct Case { float speed, depth; double rate; int channels; };
    for (const Case c : { Case { 4.0f, 100.0f, 44100.0, 2 }, Case { 4.0f, 50.0f, 44100.0, 1 }, Case { 10.0f, 0.0f, 48000.0, 2 },
                          Case { 0.5f, 80.0f, 48000.0, 2 } })
    {
        auto tremolo = makeTremolo (c.speed, c.depth, 100.0f, c.rate, c.channels);
        const int period = (int) std::round (c.rate / c.speed);
        std::vector<std::vector<float>> dc ((size_t) c.channels, std::vector<float> ((size_t) (2 * period), 1.0f));
        ModuleRunner::run (*tremolo, dc);

        const auto& out = dc[0];
        EXPECT_NEAR (*std::min_element (out.begin(), out.end()), 1.0 - c.depth / 100.0, 1.0e-3);
        EXPECT_NEAR (*std::max_element (out.begin(), out.end()), 1.0, 1.0e-3);
        // Phase 0 gives 1 - d/2 at the first sample; a period later it is back there.
        EXPECT_NEAR (out[0], 1.0 - 0.5 * c.depth / 100.0, 1.0e-3);
        EXPECT_NEAR (out[(size_t) period], out[0], 5.0e-3); // the float phase drifts a little over a period
        if (c.channels == 2)
        {
            EXPECT_EQ (dc[1], out);
        }
    }
}

// While Mix is 0 the oscillator is frozen: it resumes from the same phase.
TEST (TremoloModule, MixZeroFreezesTheOscillator)
{
    auto tremolo = makeTremolo (4.0f, 100.0f, 100.0f, 44100.0, 1);
    ModuleRunner::runMono (*tremolo, std::vector<float> (1000, 1.0f));
    const float phase = tremolo->getPhase();
    setKnob (tremolo->frame, ParamIndex::tremoloMix, 0.0f);
    const auto out = ModuleRunner::runMono (*tremolo, std::vector<float> (5000, 0.5f));
    EXPECT_EQ (tremolo->getPhase(), phase);
    EXPECT_EQ (out, std::vector<float> (5000, 0.5f));
}
