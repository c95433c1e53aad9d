#include "BiquadStage.h"

void BiquadStage::prepare()
{
    // Identity biquad with a second-order state.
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
    // Normalised by a0 as JUCE's coefficient storage does it (a zero a0 gives zeros).
    const float a0 = design[3];
    const float a0Inverse = a0 != 0.0f ? 1.0f / a0 : 0.0f;
    c = { design[0] * a0Inverse, design[1] * a0Inverse, design[2] * a0Inverse, design[4] * a0Inverse, design[5] * a0Inverse };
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
