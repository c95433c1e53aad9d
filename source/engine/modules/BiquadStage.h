#pragma once

#include <array>
#include <juce_dsp/juce_dsp.h>

// One IIR filter stage that always runs in second-order form, so that redesigning it on the
// audio thread never allocates. Designs are computed into fixed arrays (JUCE's array
// coefficient makers), normalised as JUCE's coefficient storage normalises them, and run
// through the transposed direct form II recurrence of JUCE's IIR filter, written out for the
// second order. A first-order design is held as a biquad with zero second-order terms.
class BiquadStage
{
public:
    using SecondOrder = std::array<float, 6>; // b0, b1, b2, a0, a1, a2
    using FirstOrder = std::array<float, 4>;  // b0, b1, a0, a1

    // Back to the identity design, with a cleared state.
    void prepare();
    void reset() noexcept { state = {}; }

    // Both clear the stage's state when the designed order changes, as a fresh filter of the
    // new order would start from silence.
    void setSecondOrder (const SecondOrder& design) noexcept;
    void setFirstOrder (const FirstOrder& design) noexcept;
    // Takes another stage's design as it stands, as writing that design again would.
    void copyDesign (const BiquadStage& other) noexcept;

    int getDesignedOrder() const noexcept { return designedOrder; }

    float processSample (float x) noexcept
    {
        const float y = c[0] * x + state[0];
        state[0] = (c[1] * x) - (c[3] * y) + state[1];
        state[1] = (c[2] * x) - (c[4] * y);
        return y;
    }

private:
    void write (const SecondOrder& design, int order) noexcept;

    std::array<float, 5> c { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f }; // b0, b1, b2, a1, a2 over a0
    std::array<float, 2> state {};
    int designedOrder = 2;
};
