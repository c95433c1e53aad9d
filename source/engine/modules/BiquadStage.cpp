/*
 * Loads normalised designs into a stage. The state is cleared only when a design's order differs
 * from the one held, so redesigning at the same order keeps the running state.
 */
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
    // Takes the other stage's order as well, so copying a first-order design clears this stage's
    // state as setFirstOrder would.
    setNormalised (other.c, other.designedOrder);
}
