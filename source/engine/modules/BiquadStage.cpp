#include "BiquadStage.h"

void BiquadStage::prepare()
{
    // Identity biquad: the storage every later design is normalised in, and a second-order state.
    storage = new juce::dsp::IIR::Coefficients<float> (1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f);
    c = { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f };
    reset();
    designedOrder = 2;
}

void BiquadStage::setSecondOrder (const SecondOrder& design) noexcept
{
    write (design, 2);
}

void BiquadStage::setFirstOrder (const FirstOrder& design) noexcept
{
    write ({ design[0], design[1], 0.0f, design[2], design[3], 0.0f }, 1);
}

void BiquadStage::write (const SecondOrder& design, int order) noexcept
{
    // Same size as the storage made in prepare(), so the copy never reallocates.
    if (storage == nullptr)
        return;
    *storage = design;
    const float* raw = storage->getRawCoefficients();
    std::copy (raw, raw + c.size(), c.begin());
    if (order != designedOrder)
    {
        designedOrder = order;
        reset();
    }
}

void BiquadStage::copyDesign (const BiquadStage& other) noexcept
{
    c = other.c;
    if (other.designedOrder != designedOrder)
    {
        designedOrder = other.designedOrder;
        reset();
    }
}
