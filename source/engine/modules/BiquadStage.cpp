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
    setNormalised (normalise (design), 2);
}

void BiquadStage::setFirstOrder (const FirstOrder& design) noexcept
{
    setNormalised (normalise (design), 1);
}

BiquadStage::Normalised BiquadStage::normalise (const SecondOrder& design) noexcept
{
    const float a0 = design[3];
    const float a0Inverse = a0 != 0.0f ? 1.0f / a0 : 0.0f;
    return { design[0] * a0Inverse, design[1] * a0Inverse, design[2] * a0Inverse, design[4] * a0Inverse, design[5] * a0Inverse };
}

BiquadStage::Normalised BiquadStage::normalise (const FirstOrder& design) noexcept
{
    return normalise (SecondOrder { design[0], design[1], 0.0f, design[2], design[3], 0.0f });
}

void BiquadStage::setNormalised (const Normalised& coefficients, int order) noexcept
{
    c = coefficients;
    if (order != designedOrder)
    {
        designedOrder = order;
        reset();
    }
}

void BiquadStage::copyDesign (const BiquadStage& other) noexcept
{
    setNormalised (other.c, other.designedOrder);
}
