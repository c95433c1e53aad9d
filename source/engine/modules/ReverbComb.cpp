#include "ReverbComb.h"
#include <algorithm>

void ReverbComb::setBuffer (float* data, int samples) noexcept
{
    buffer = data;
    size = data != nullptr ? std::max (samples, 0) : 0;
    clear();
}

void ReverbComb::clear() noexcept
{
    std::fill (buffer, buffer + size, 0.0f);
    filterStore = 0.0f;
    index = 0;
}
