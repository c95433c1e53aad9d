#include "ReverbAllpass.h"
#include <algorithm>

void ReverbAllpass::setSize (int samples)
{
    size = std::max (samples, 0);
    buffer.assign ((size_t) size, 0.0f);
    index = 0;
}

void ReverbAllpass::clear() noexcept
{
    std::fill (buffer.begin(), buffer.end(), 0.0f);
    index = 0;
}
