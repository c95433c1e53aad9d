#pragma once

#include <array>
#include <juce_dsp/juce_dsp.h>

// One IIR filter stage that always runs in second-order form, so that redesigning it on the
// audio thread never allocates. Designs are computed into fixed arrays (JUCE's array
// coefficient makers) and copied into coefficient storage that prepare() makes; a first-order
// design is held as a biquad with zero second-order terms.
class BiquadStage
{
public:
    using SecondOrder = std::array<float, 6>; // b0, b1, b2, a0, a1, a2
    using FirstOrder = std::array<float, 4>;  // b0, b1, a0, a1

    // Allocates the coefficient storage and the filter state: call with the audio stopped.
    void prepare();
    void reset() noexcept { filter.reset(); }

    // Both clear the stage's state when the designed order changes, as a fresh filter of the
    // new order would start from silence.
    void setSecondOrder (const SecondOrder& design) noexcept;
    void setFirstOrder (const FirstOrder& design) noexcept;

    // Takes another stage's design as it stands, as writing that design again would.
    void copyDesign (const BiquadStage& other) noexcept;

    int getDesignedOrder() const noexcept { return designedOrder; }
    float processSample (float x) noexcept { return filter.processSample (x); }

private:
    void write (const SecondOrder& design, int order) noexcept;

    juce::dsp::IIR::Filter<float> filter;
    int designedOrder = 2;
};
