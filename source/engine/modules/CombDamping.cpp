#include "CombDamping.h"
#include "TinyFlush.h"

#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
 #include <emmintrin.h>
 #define TRELLION_COMB_DAMPING_SSE 1
#endif

namespace CombDamping
{
namespace
{
// Sixteen rows one call further: the plain form, for what the vector form leaves.
void runScalar (float* const* rows, float* states, float damp1, float damp2, int from, int count) noexcept
{
    for (int t = from; t < count; ++t)
        for (int r = 0; r < numRows; ++r)
        {
            float& x = rows[r][t];
            x = states[r] = flushTiny (x * damp2 + states[r] * damp1);
        }
}

#if TRELLION_COMB_DAMPING_SSE
// Four combs' filters in the lanes of one register, four calls at a time: a 4 x 4 block of rows
// and calls is turned so each register holds one call of four combs, stepped, and turned back.
// The four groups of combs are independent, so their latencies overlap.
int runVector (float* const* rows, float* states, float damp1, float damp2, int count) noexcept
{
    constexpr int groups = numRows / 4;
    const __m128 d1 = _mm_set1_ps (damp1), d2 = _mm_set1_ps (damp2);
    const __m128 floor = _mm_set1_ps (1.0e-37f), magnitude = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
    auto step = [&] (__m128 delayed, __m128 state) noexcept
    {
        const __m128 y = _mm_add_ps (_mm_mul_ps (delayed, d2), _mm_mul_ps (state, d1));
        return _mm_and_ps (y, _mm_cmpnlt_ps (_mm_and_ps (y, magnitude), floor));
    };

    __m128 state[groups];
    for (int g = 0; g < groups; ++g)
        state[g] = _mm_loadu_ps (states + 4 * g);

    int t = 0;
    for (; t + 4 <= count; t += 4)
        for (int g = 0; g < groups; ++g)
        {
            float* const* row = rows + 4 * g;
            __m128 a = _mm_loadu_ps (row[0] + t), b = _mm_loadu_ps (row[1] + t);
            __m128 c = _mm_loadu_ps (row[2] + t), d = _mm_loadu_ps (row[3] + t);
            _MM_TRANSPOSE4_PS (a, b, c, d);
            a = step (a, state[g]);
            b = step (b, a);
            c = step (c, b);
            d = step (d, c);
            state[g] = d;
            _MM_TRANSPOSE4_PS (a, b, c, d);
            _mm_storeu_ps (row[0] + t, a);
            _mm_storeu_ps (row[1] + t, b);
            _mm_storeu_ps (row[2] + t, c);
            _mm_storeu_ps (row[3] + t, d);
        }

    for (int g = 0; g < groups; ++g)
        _mm_storeu_ps (states + 4 * g, state[g]);
    return t;
}
#endif
} // namespace

void run (float* const* rows, float* states, float damp1, float damp2, int count) noexcept
{
    int done = 0;
#if TRELLION_COMB_DAMPING_SSE
    done = runVector (rows, states, damp1, damp2, count);
#endif
    runScalar (rows, states, damp1, damp2, done, count);
}
} // namespace CombDamping
