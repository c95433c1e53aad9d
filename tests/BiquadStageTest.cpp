#include <gtest/gtest.h>
#include "AllocationCounter.h"
#include "engine/modules/BiquadStage.h"

namespace
{
using Array = juce::dsp::IIR::ArrayCoefficients<float>;
using Coefficients = juce::dsp::IIR::Coefficients<float>;

std::vector<float> impulseResponse (const std::function<float (float)>& process, int n = 256)
{
    std::vector<float> out ((size_t) n);
    for (int i = 0; i < n; ++i)
        out[(size_t) i] = process (i == 0 ? 1.0f : 0.0f);
    return out;
}
} // namespace

TEST (BiquadStage, AnswersLikeTheFilterItStandsFor)
{
    // Each design held in the stage gives the impulse response of a JUCE filter of its own order.
    const double rate = 44100.0;
    struct Case { const char* what; std::function<void (BiquadStage&)> write; Coefficients::Ptr reference; };
    const Case cases[] = {
        { "low-pass", [&] (BiquadStage& s) { s.setSecondOrder (Array::makeLowPass (rate, 700.0f, 2.0f)); }, Coefficients::makeLowPass (rate, 700.0f, 2.0f) },
        { "high-pass", [&] (BiquadStage& s) { s.setSecondOrder (Array::makeHighPass (rate, 90.0f, 0.5f)); }, Coefficients::makeHighPass (rate, 90.0f, 0.5f) },
        { "all-pass", [&] (BiquadStage& s) { s.setSecondOrder (Array::makeAllPass (rate, 3000.0f, 0.7071f)); }, Coefficients::makeAllPass (rate, 3000.0f, 0.7071f) },
        { "first-order low-pass", [&] (BiquadStage& s) { s.setFirstOrder (Array::makeFirstOrderLowPass (rate, 1200.0f)); }, Coefficients::makeFirstOrderLowPass (rate, 1200.0f) },
        { "first-order high-pass", [&] (BiquadStage& s) { s.setFirstOrder (Array::makeFirstOrderHighPass (rate, 60.0f)); }, Coefficients::makeFirstOrderHighPass (rate, 60.0f) },
    };

    for (const auto& c : cases)
    {
        BiquadStage stage;
        stage.prepare();
        c.write (stage);
        juce::dsp::IIR::Filter<float> reference (c.reference);
        const auto got = impulseResponse ([&] (float x) { return stage.processSample (x); });
        const auto want = impulseResponse ([&] (float x) { return reference.processSample (x); });
        for (size_t i = 0; i < got.size(); ++i)
            ASSERT_NEAR (got[i], want[i], 1.0e-6f) << c.what << " sample " << i;
    }
}

TEST (BiquadStage, OrderChangeClearsTheStateWithoutAllocating)
{
    BiquadStage stage, fresh;
    stage.prepare();
    fresh.prepare();
    const auto second = Array::makeLowPass (48000.0, 500.0f, 4.0f);
    const auto first = Array::makeFirstOrderLowPass (48000.0, 500.0f);

    ScopedAllocationCount allocations;
    stage.setSecondOrder (second);
    stage.processSample (1.0f);

    // Same order: the ringing carries on through the redesign.
    stage.setSecondOrder (Array::makeLowPass (48000.0, 520.0f, 4.0f));
    EXPECT_NE (stage.processSample (0.0f), 0.0f);

    // New order: the stage starts from silence, like a fresh one.
    stage.setFirstOrder (first);
    fresh.setFirstOrder (first);
    for (int i = 0; i < 16; ++i)
        ASSERT_EQ (stage.processSample (i == 0 ? 0.5f : 0.0f), fresh.processSample (i == 0 ? 0.5f : 0.0f));
    EXPECT_EQ (stage.getDesignedOrder(), 1);
    stage.setSecondOrder (second);
    EXPECT_EQ (stage.processSample (0.0f), 0.0f);
    EXPECT_EQ (allocations.finish(), 0u);
}
