#pragma once

#include <random>
#include "DrawSource.h"

// One Mersenne Twister, seeded once from std::random_device when it is made and never reseeded,
// so successive generations continue one sequence. Each draw uses one 32-bit output.
class MersenneDrawSource final : public DrawSource
{
public:
    MersenneDrawSource();
    explicit MersenneDrawSource (std::mt19937::result_type seed);

    float next() override;

private:
    std::mt19937 randomEngine;
};
