/*
 * Checks BiquadStage in four ways. A single stage must match the JUCE IIR filter of the same
 * design, and changing order must reset its state without heap allocation on the calling thread.
 * The batch routines, lanes for a fixed design and swept cascades for a design per frame, must
 * give the same bits as one sample at a time. Each stage is prepared before it gets a design, and
 * state must carry across split calls.
 */
#include <cstring>
#include <gtest/gtest.h>
#include "AllocationCounter.h"
#include "engine/modules/BiquadStage.h"

namespace
{
using Array = juce::dsp::IIR::ArrayCoefficients<float>;
using Coefficients = juce::dsp::IIR::Coefficients<float>;

// Feeds a unit impulse and then n - 1 zeros through process and collects the outputs; for n = 3
// the inputs are 1, 0, 0.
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
    // Each case writes ArrayCoefficients into the stage and builds the matching reference
    // Coefficients from the same rate, frequency and Q.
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

    // Counting starts after the designs are computed and both stages are prepared, so only the
    // design writes and samples below are counted.
    ScopedAllocationCount allocations;
    stage.setSecondOrder (second);
    stage.processSample (1.0f);

    // Same order: the ringing carries on through the redesign.
    stage.setSecondOrder (Array::makeLowPass (48000.0, 520.0f, 4.0f));
    // The impulse fed just before leaves the low-pass ringing, so a zero input still gives a
    // non-zero output.
    EXPECT_NE (stage.processSample (0.0f), 0.0f);

    // New order: the stage starts from silence, like a fresh one.
    stage.setFirstOrder (first);
    // fresh has processed nothing, so equal outputs over 16 samples show that the order change
    // left stage with cleared state.
    fresh.setFirstOrder (first);
    for (int i = 0; i < 16; ++i)
        ASSERT_EQ (stage.processSample (i == 0 ? 0.5f : 0.0f), fresh.processSample (i == 0 ? 0.5f : 0.0f));
    EXPECT_EQ (stage.getDesignedOrder(), 1);
    // Going back to second order clears again: stage still holds the decay of the 0.5 impulse, yet
    // a zero input gives exactly zero.
    stage.setSecondOrder (second);
    EXPECT_EQ (stage.processSample (0.0f), 0.0f);
    EXPECT_EQ (allocations.finish(), 0u);
}

TEST (BiquadStage, LanesGiveWhatOneSampleAtATimeGives)
{
    // A still knob runs its filters in lanes, a sweeping one sample by sample: the two roads must
    // sound the same to the last bit, for one channel and for two, across several lane blocks.
    const double rate = 48000.0;
    using Cascade = std::array<BiquadStage, 4>;
    // Position 2 is first order among second-order stages, so the cascades mix orders.
    const auto design = [rate] (Cascade& cascade)
    {
        cascade[0].setSecondOrder (Array::makeLowPass (rate, 900.0f, 6.0f));
        cascade[1].setSecondOrder (Array::makeHighPass (rate, 120.0f, 0.7071f));
        cascade[2].setFirstOrder (Array::makeFirstOrderLowPass (rate, 5000.0f));
        cascade[3].setSecondOrder (Array::makeAllPass (rate, 2500.0f, 0.7071f));
    };

    for (const int channels : { 1, 2 })
    {
        const int n = 1000;
        juce::Random r (5);
        // Two input channels are filled even when only one is processed; with one channel, only
        // channel 0 is compared.
        std::vector<std::vector<float>> in (2, std::vector<float> ((size_t) n));
        for (auto& channel : in)
            for (auto& x : channel)
                x = r.nextFloat() * 2.0f - 1.0f;

        std::array<Cascade, 2> scalar, lanes;
        for (auto* pair : { &scalar, &lanes })
            for (auto& cascade : *pair)
            {
                for (auto& stage : cascade)
                    stage.prepare();
                design (cascade);
            }

        // want starts as a copy of the input and is filtered in place, each sample passing through
        // all four scalar stages in turn.
        std::vector<std::vector<float>> want = in, got (2, std::vector<float> ((size_t) n));
        for (int ch = 0; ch < channels; ++ch)
            for (auto& x : want[(size_t) ch])
                for (auto& stage : scalar[(size_t) ch])
                    x = stage.processSample (x);

        Cascade* cascades[2] = { &lanes[0], &lanes[1] };
        const float* inputs[2] = { in[0].data(), in[1].data() };
        float* outputs[2] = { got[0].data(), got[1].data() };
        // Two calls, so the state handed from one call to the next is checked as well.
        BiquadStage::processCascadeLanes (cascades, channels, inputs, outputs, 300);
        // The second call takes the remaining 700 samples from sample 300, relying on the state
        // left by the first call.
        const float* rest[2] = { in[0].data() + 300, in[1].data() + 300 };
        float* restOut[2] = { got[0].data() + 300, got[1].data() + 300 };
        BiquadStage::processCascadeLanes (cascades, channels, rest, restOut, n - 300);

        // memcmp compares bit patterns, which is stricter than float equality; first records the
        // earliest differing sample of the lowest channel that differs.
        int differing = 0, first = -1;
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < n; ++i)
                if (std::memcmp (&want[(size_t) ch][(size_t) i], &got[(size_t) ch][(size_t) i], sizeof (float)) != 0)
                {
                    first = first < 0 ? i : first;
                    ++differing;
                }
        EXPECT_EQ (differing, 0) << channels << " channels, first at sample " << first;
    }
}

TEST (BiquadStage, SweptPairGivesWhatEachChannelGivesAlone)
{
    // Two channels through their cascades in one register, with frames whose designs are
    // neighbours, shared or apart, mixed and in stretches, over more than one block and two
    // calls: each channel as the one-channel sweep gives it, to the last bit.
    const double rate = 48000.0;
    constexpr int numDesigns = 40, frames = 150, split = 70;
    using Table = BiquadStage::DesignTable<4, numDesigns>;
    Table designs;
    for (int d = 0; d < numDesigns; ++d)
    {
        // f runs from 150 Hz at d = 0 to 150 + 240 * 39 = 9510 Hz at d = 39.
        const float f = 150.0f + 240.0f * (float) d;
        designs.set (0, d, BiquadStage::normalise (Array::makeLowPass (rate, f, 0.5f + 0.2f * (float) d)));
        designs.set (1, d, BiquadStage::normalise (Array::makeHighPass (rate, 0.1f * f, 0.7071f)));
        designs.set (2, d, BiquadStage::normalise (Array::makeFirstOrderLowPass (rate, 2.0f * f)));
        designs.set (3, d, BiquadStage::normalise (Array::makeAllPass (rate, 1.5f * f)));
    }

    juce::Random r (11);
    std::vector<int> which (2 * frames);
    for (int k = 0; k < frames; ++k)
    {
        // d0 is drawn below 39, so d0 + 1 stays a valid index. Frames 0 to 39 get neighbouring
        // designs and frames 40 to 79 share one. From 80 to 99, k % 3 == 1 shares and the rest
        // draw independently. From 100 on, the three remainders give neighbours, shared and
        // independent designs in turn; for example, k = 102 gives neighbours and k = 85 shares.
        int d0 = r.nextInt (numDesigns - 1), d1 = r.nextInt (numDesigns);
        if (k < 40 || (k >= 100 && k % 3 == 0))
            d1 = d0 + 1;
        else if (k < 80 || k % 3 == 1)
            d1 = d0;
        // The choices are interleaved: frame k's design for channel 0 sits at 2k and for channel 1
        // at 2k + 1.
        which[(size_t) (2 * k)] = d0;
        which[(size_t) (2 * k + 1)] = d1;
    }
    std::vector<std::vector<float>> in (2, std::vector<float> ((size_t) frames));
    for (auto& channel : in)
        for (auto& x : channel)
            x = r.nextFloat() * 2.0f - 1.0f;

    using Cascade = std::array<BiquadStage, 4>;
    std::array<Cascade, 2> alone, paired;
    for (auto* pair : { &alone, &paired })
        for (auto& cascade : *pair)
            for (auto& stage : cascade)
                stage.prepare();

    std::vector<std::vector<float>> want (2, std::vector<float> ((size_t) frames)), got = want;
    for (size_t ch = 0; ch < 2; ++ch)
    {
        // For the reference, each channel runs alone with a channel count of 1. whichOf starts at
        // offset ch with a step of 2, so it reads only that channel's entries.
        Cascade* one[2] = { &alone[ch], &alone[ch] };
        const float* input[2] = { in[ch].data(), in[ch].data() };
        float* output[2] = { want[ch].data(), want[ch].data() };
        const int* whichOf[2] = { which.data() + ch, which.data() + ch };
        BiquadStage::processSweptCascades (one, 1, input, output, frames, designs, whichOf, 2);
    }
    Cascade* cascades[2] = { &paired[0], &paired[1] };
    // The pair runs in two calls, frames 0 to 69 and then 70 to 149. The design pointer advances
    // by 2 * from so the frames stay aligned.
    for (const auto& [from, to] : { std::pair { 0, split }, std::pair { split, frames } })
    {
        const float* inputs[2] = { in[0].data() + from, in[1].data() + from };
        float* outputs[2] = { got[0].data() + from, got[1].data() + from };
        BiquadStage::processSweptCascadePair (cascades, inputs, outputs, to - from, designs, which.data() + 2 * from);
    }

    // Each channel's outputs are compared bit for bit with its one-channel sweep.
    for (size_t ch = 0; ch < 2; ++ch)
    {
        int differing = 0;
        for (int k = 0; k < frames; ++k)
            differing += std::memcmp (&want[ch][(size_t) k], &got[ch][(size_t) k], sizeof (float)) != 0 ? 1 : 0;
        EXPECT_EQ (differing, 0) << "channel " << ch;
    }
}
