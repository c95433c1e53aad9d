/*
 * Draws floats from one Mersenne Twister, seeded from random_device unless given a seed.
 */
#include "MersenneDrawSource.h"

MersenneDrawSource::MersenneDrawSource()
    : MersenneDrawSource (std::random_device{}())
{
}

MersenneDrawSource::MersenneDrawSource (std::mt19937::result_type seed)
    : randomEngine (seed)
{
}

float MersenneDrawSource::next()
{
    return std::generate_canonical<float, 24> (randomEngine);
}
