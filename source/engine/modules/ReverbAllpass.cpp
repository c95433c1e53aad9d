#include "ReverbAllpass.h"
#include <algorithm>

void ReverbAllpass::setBuffer (float* data, int samples) noexcept
{
    buffer = data;
    size = data != nullptr ? std::max (samples, 0) : 0;
    clear();
}

void ReverbAllpass::clear() noexcept
{
    std::fill (buffer, buffer + size, 0.0f);
    index = 0;
}
