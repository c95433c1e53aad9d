/*
 * Attaches the comb to owner-provided delay memory, resets it, and stores a chunk's inputs once
 * the damping filter has run over what read returned.
 */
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

void ReverbComb::write (const float* input, const float* filtered, int count) noexcept
{
    if (count < 1 || size < 1)
        return;
    // Each stored value is the call's input plus its filter state times feedback, as process would
    // store it.
    forRingPieces (index, size, count, [to = buffer, input, filtered, g = feedback] (int at, int offset, int length)
                   {
                       float* destination = to + at;
                       const float* in = input + offset;
                       const float* state = filtered + offset;
                       for (int k = 0; k < length; ++k)
                           destination[k] = in[k] + state[k] * g;
                   });
    // The last call's filter state carries into the next process call or chunk.
    filterStore = filtered[count - 1];
    index += count;
    if (index >= size)
        index -= size;
}
