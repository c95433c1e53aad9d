#pragma once

#include <array>
#include <juce_dsp/juce_dsp.h>

// One IIR filter stage that always runs in second-order form, so that redesigning it on the
// audio thread never allocates. Designs come as fixed arrays (JUCE's array coefficient makers)
// and are held normalised, as JUCE's filter holds them; a first-order design is held as a
// biquad with zero second-order terms. The sample loop is the transposed direct form of JUCE's
// filter, written out for two orders so the compiler can keep it in registers.
class BiquadStage
{
public:
    using SecondOrder = std::array<float, 6>; // b0, b1, b2, a0, a1, a2
    using FirstOrder = std::array<float, 4>;  // b0, b1, a0, a1

    // Starts from the identity design and silence.
    void prepare() noexcept;
    void reset() noexcept { s1 = s2 = 0.0f; }

    // Both clear the stage's state when the designed order changes, as a fresh filter of the
    // new order would start from silence.
    void setSecondOrder (const SecondOrder& design) noexcept;
    void setFirstOrder (const FirstOrder& design) noexcept;

    // Takes another stage's design as it stands, as writing that design again would.
    void copyDesign (const BiquadStage& other) noexcept;

    int getDesignedOrder() const noexcept { return designedOrder; }

    float processSample (float x) noexcept
    {
        const float out = c[0] * x + s1;
        s1 = c[1] * x - c[3] * out + s2;
        s2 = c[2] * x - c[4] * out;
        return out;
    }

private:
    void write (const SecondOrder& design, int order) noexcept;

    std::array<float, 5> c { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f }; // b0, b1, b2, a1, a2 over a0
    float s1 = 0.0f, s2 = 0.0f;
    int designedOrder = 2;
};
