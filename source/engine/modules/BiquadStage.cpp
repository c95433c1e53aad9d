#include "BiquadStage.h"

void BiquadStage::prepare() noexcept
{
    c = { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f };
    designedOrder = 2;
    reset();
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
    // Normalised exactly as JUCE's coefficients are, so the stage answers like its filter.
    const float a0 = design[3];
    const float a0Inv = a0 != 0.0f ? 1.0f / a0 : 0.0f;
    c = { design[0] * a0Inv, design[1] * a0Inv, design[2] * a0Inv, design[4] * a0Inv, design[5] * a0Inv };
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
