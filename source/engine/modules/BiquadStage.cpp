#include "BiquadStage.h"

void BiquadStage::prepare()
{
    // Identity biquad: the storage every later design is copied into, and a second-order state.
    filter.coefficients = new juce::dsp::IIR::Coefficients<float> (1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f);
    filter.reset();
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
    *filter.coefficients = design;
    if (order != designedOrder)
    {
        designedOrder = order;
        filter.reset();
    }
}

void BiquadStage::copyDesign (const BiquadStage& other) noexcept
{
    // Both storages were made alike in prepare(), so the raw coefficients copy one to one.
    auto& mine = filter.coefficients->coefficients;
    const auto& theirs = other.filter.coefficients->coefficients;
    for (int i = 0; i < juce::jmin (mine.size(), theirs.size()); ++i)
        mine.getReference (i) = theirs.getUnchecked (i);
    if (other.designedOrder != designedOrder)
    {
        designedOrder = other.designedOrder;
        filter.reset();
    }
}
