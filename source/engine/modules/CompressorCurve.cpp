#include "CompressorCurve.h"
#include <algorithm>
#include <cmath>
#include "ModuleFrame.h"

namespace
{
constexpr float levelFloor = 1.0e-10f;

float toDecibels (float x) noexcept { return gainToDecibels (x, levelFloor); }
float fromDecibels (float dB) noexcept { return std::pow (10.0f, dB * 0.05f); }

bool same (float a, float b) noexcept { return a == b; }
} // namespace

float CompressorCurve::computeGain (float a) const noexcept
{
    return a < thresholdGain ? a : a * reductionAbove (a);
}

float CompressorCurve::reductionAbove (float a) const noexcept
{
    // Above the knee the ratio line 10^((20 log10 a - T - knee) / (20 ratio) + top / 20), divided
    // by a, is a single power of a.
    if (kneeWidth <= 0.0f || a >= kneeTopGain)
        return lineScale * std::pow (a, inverseRatio - 1.0f);
    return ((1.0f - std::exp (-(a - thresholdGain) * kneeShape)) / kneeShape + thresholdGain) / a;
}

float CompressorCurve::staticGain (float a) const noexcept
{
    return a < 0.0001f || a < thresholdGain ? 1.0f : reductionAbove (a);
}

void CompressorCurveDeriver::derive (CompressorCurve* curves, const float* attackMs, const float* ratio,
                                     const float* thresholdDb, int count, float rate) noexcept
{
    count = std::min (count, maxCount);
    if (! (rate > 0.0f))
    {
        std::fill (curves, curves + count, lastCurve);
        return;
    }

    // Which samples need the knee worked out: those whose ratio, threshold or rate moved. The
    // others keep the curve before them, with the attack's constant worked out when it moved.
    bool moved[maxCount];
    int work[maxCount], numWork = 0;
    float exponent[maxCount], t[maxCount], u[maxCount], knee[maxCount], lo[maxCount], hi[maxCount];
    float lastExponent = lastCurve.attackExponent, lastT = lastCurve.thresholdGain, lastU = lastCurve.kneeTopGain;
    for (int j = 0; j < count; ++j)
    {
        const Inputs in { attackMs[j], ratio[j], thresholdDb[j], rate };
        if (! (same (in.attackMs, last.attackMs) && same (rate, last.rate)))
            lastExponent = 1.0f / (rate * in.attackMs * 0.001f);
        exponent[j] = lastExponent;
        if (! same (in.thresholdDb, last.thresholdDb))
        {
            lastT = fromDecibels (in.thresholdDb);
            lastU = fromDecibels (CompressorCurve::kneeWidth + in.thresholdDb);
        }
        t[j] = lastT;
        u[j] = lastU;
        moved[j] = ! (same (in.ratio, last.ratio) && same (in.thresholdDb, last.thresholdDb) && same (rate, last.rate));
        if (moved[j])
        {
            knee[numWork] = 5.0f;
            lo[numWork] = 0.1f;
            hi[numWork] = 10000.0f;
            work[numWork++] = j;
        }
        last = in;
    }

    // Geometric bisection for the knee curvature whose slope, in decibels, meets the ratio
    // line's at the knee's top; step by step over all samples, so their searches overlap.
    for (auto& memo : steps)
        for (int w = 0; w < numWork; ++w)
        {
            const int j = work[w];
            const float k = knee[w];
            if (! (same (t[j], memo.t) && same (u[j], memo.u) && same (k, memo.k)))
                memo = { t[j], u[j], k, k * u[j] / (std::exp ((u[j] - t[j]) * k) * (t[j] * k + 1.0f) - 1.0f) };
            if (1.0f / ratio[j] > memo.test)
                hi[w] = k;
            else
                lo[w] = k;
            knee[w] = std::sqrt (hi[w] * lo[w]);
        }

    for (int w = 0; w < numWork; ++w)
    {
        const int j = work[w];
        const float k = knee[w];
        if (! (same (t[j], kneeTop.t) && same (u[j], kneeTop.u) && same (k, kneeTop.k)))
            kneeTop = { t[j], u[j], k, toDecibels ((1.0f - std::exp (-(u[j] - t[j]) * k)) / k + t[j]) };
        auto& c = curves[j];
        c.thresholdGain = t[j];
        c.kneeTopGain = u[j];
        c.inverseRatio = 1.0f / ratio[j];
        c.kneeShape = k;
        c.kneeTopDb = kneeTop.test;
        c.lineScale = fromDecibels (c.kneeTopDb - (thresholdDb[j] + CompressorCurve::kneeWidth) * c.inverseRatio);
        c.makeupGain = std::pow (1.0f / c.computeGain (1.0f), 0.6f);
    }

    for (int j = 0; j < count; ++j)
    {
        if (! moved[j])
            curves[j] = j == 0 ? lastCurve : curves[j - 1];
        curves[j].attackExponent = exponent[j];
    }
    lastCurve = curves[count - 1];
}
