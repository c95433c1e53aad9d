#include "ReverbComb.h"
#include <algorithm>

void ReverbComb::setSize (int samples)
{
    size = std::max (samples, 0);
    buffer.assign ((size_t) size, 0.0f);
    index = 0;
}

void ReverbComb::clear() noexcept
{
    std::fill (buffer.begin(), buffer.end(), 0.0f);
    filterStore = 0.0f;
    index = 0;
}
