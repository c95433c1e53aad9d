#include "CompressorCurve.h"
#include <algorithm>
#include <cmath>
#include "ExpBracket.h"
#include "ModuleFrame.h"

namespace
{
constexpr float levelFloor = 1.0e-10f;

float toDecibels (float x) noexcept { return gainToDecibels (x, levelFloor); }
float fromDecibels (float dB) noexcept { return std::pow (10.0f, dB * 0.05f); }

bool same (float a, float b) noexcept { return a == b; }

// The knee search's test for curvature k between threshold gain t and knee top gain u, given
// e = exp ((u - t) k).
forcedinline float kneeTest (float t, float u, float k, float e) noexcept
{
    return k * u / (e * (t * k + 1.0f) - 1.0f);
}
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

void CompressorCurveDeriver::searchRemembering (const float* t, const float* u, const float* span,
                                                const float* inverseRatio, float* knee, int count) noexcept
{
    // Step by step over all searches, so their latencies overlap. Each search also notes the
    // inverse ratios that would have taken all its decisions as it did.
    float lo[maxCount], hi[maxCount], lower[maxCount], upper[maxCount];
    std::fill (knee, knee + count, CompressorKneeBand::first);
    std::fill (lo, lo + count, CompressorKneeBand::lowest);
    std::fill (hi, hi + count, CompressorKneeBand::highest);
    std::fill (lower, lower + count, -std::numeric_limits<float>::infinity());
    std::fill (upper, upper + count, std::numeric_limits<float>::infinity());
    for (auto& memo : steps)
        for (int w = 0; w < count; ++w)
        {
            const float k = knee[w];
            if (! (same (t[w], memo.t) && same (u[w], memo.u) && same (k, memo.k)))
                memo = { t[w], u[w], k, kneeTest (t[w], u[w], k, std::exp (span[w] * k)) };
            if (inverseRatio[w] > memo.test)
            {
                hi[w] = k;
                lower[w] = std::max (lower[w], memo.test);
            }
            else
            {
                lo[w] = k;
                upper[w] = std::min (upper[w], memo.test);
            }
            knee[w] = std::sqrt (hi[w] * lo[w]);
        }
    if (count > 0)
        path = { t[count - 1], u[count - 1], lower[count - 1], upper[count - 1], knee[count - 1] };
}

void CompressorCurveDeriver::searchSideBySide (const float* t, const float* u, const float* span, const float* inverseRatio,
                                               float* knee, int count) noexcept
{
    // Step by step over all searches. A step's test falls as e = exp (span k) rises, and each
    // rounding on the way from e to the test keeps that order, so the tests worked out from the
    // two ends of a bracket of e hold the test worked out from e itself between them: when both
    // decide alike, e decides so too. A search with a step the bracket leaves open (or with an
    // exponent outside the bracket's range) is run again with the exponential itself.
    float lo[maxCount], hi[maxCount];
    int open[maxCount];
    std::fill (knee, knee + count, CompressorKneeBand::first);
    std::fill (lo, lo + count, CompressorKneeBand::lowest);
    std::fill (hi, hi + count, CompressorKneeBand::highest);
    std::fill (open, open + count, 0);
    for (int step = 0; step < kneeSteps; ++step)
        for (int w = 0; w < count; ++w)
        {
            const float k = knee[w], oldLo = lo[w], oldHi = hi[w];
            const float x = span[w] * k;
            const auto e = ExpBracket::of (std::clamp (x, 0.0f, ExpBracket::maxArgument));
            const bool above = inverseRatio[w] > kneeTest (t[w], u[w], k, e.below);
            const bool below = ! (inverseRatio[w] > kneeTest (t[w], u[w], k, e.above));
            open[w] |= (x >= 0.0f) & (x <= ExpBracket::maxArgument) & (above | below) ? 0 : 1;
            const float h = above ? k : oldHi, l = above ? oldLo : k;
            hi[w] = h;
            lo[w] = l;
            knee[w] = std::sqrt (h * l);
        }
    int anyOpen = 0;
    for (int w = 0; w < count; ++w)
        anyOpen |= open[w];
    if (anyOpen != 0)
        for (int w = 0; w < count; ++w)
            if (open[w] != 0)
                searchRemembering (t + w, u + w, span + w, inverseRatio + w, knee + w, 1);
}

void CompressorCurveDeriver::searchWithinBand (const float* t, const float* u, const float* span,
                                               const float* inverseRatio, float* knee, int count) noexcept
{
    static_assert (CompressorKneeBand::maxCount >= maxCount);
    // Working out a band costs about what the bracket costs over a few hundred searches, so a
    // new ratio waits until it has held that long.
    if (! same (inverseRatio[0], band.inverseRatio()))
    {
        if (! same (inverseRatio[0], heldRatio))
        {
            heldRatio = inverseRatio[0];
            heldSearches = 0;
        }
        heldSearches += count;
        if (heldSearches < 512)
        {
            searchSideBySide (t, u, span, inverseRatio, knee, count);
            return;
        }
        band.setInverseRatio (inverseRatio[0]);
    }
    int open[maxCount];
    std::fill (open, open + count, 0);
    band.search (t, u, knee, open, count);

    // The searches the band leaves open, packed, settled from the bracket or the library.
    int which[maxCount], numOpen = 0;
    for (int w = 0; w < count; ++w)
    {
        which[numOpen] = w;
        numOpen += open[w];
    }
    if (numOpen == 0)
        return;
    float ot[maxCount], ou[maxCount], ospan[maxCount], oratio[maxCount], oknee[maxCount];
    for (int i = 0; i < numOpen; ++i)
    {
        const int w = which[i];
        ot[i] = t[w];
        ou[i] = u[w];
        ospan[i] = span[w];
        oratio[i] = inverseRatio[w];
    }
    searchSideBySide (ot, ou, ospan, oratio, oknee, numOpen);
    for (int i = 0; i < numOpen; ++i)
        knee[which[i]] = oknee[i];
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
    // The searches' inputs are packed one after another.
    bool moved[maxCount], thresholdMoved[maxCount];
    int work[maxCount], numWork = 0;
    float exponent[maxCount], t[maxCount], u[maxCount], span[maxCount], inverseRatio[maxCount];
    float lastExponent = lastCurve.attackExponent;
    for (int j = 0; j < count; ++j)
    {
        const Inputs in { attackMs[j], ratio[j], thresholdDb[j], rate };
        if (! (same (in.attackMs, last.attackMs) && same (rate, last.rate)))
            lastExponent = 1.0f / (rate * in.attackMs * 0.001f);
        exponent[j] = lastExponent;
        thresholdMoved[numWork] = ! same (in.thresholdDb, last.thresholdDb);
        moved[j] = ! (same (in.ratio, last.ratio) && same (in.thresholdDb, last.thresholdDb) && same (rate, last.rate));
        if (moved[j])
        {
            inverseRatio[numWork] = 1.0f / in.ratio;
            work[numWork++] = j;
        }
        last = in;
    }
    // The threshold's gains in a loop of their own, so the powers of neighbouring samples overlap;
    // a search whose threshold did not move takes the gains of the one before.
    for (int w = 0; w < numWork; ++w)
        t[w] = thresholdMoved[w] ? fromDecibels (thresholdDb[work[w]]) : (w == 0 ? lastCurve.thresholdGain : t[w - 1]);
    for (int w = 0; w < numWork; ++w)
        u[w] = thresholdMoved[w] ? fromDecibels (CompressorCurve::kneeWidth + thresholdDb[work[w]]) : (w == 0 ? lastCurve.kneeTopGain : u[w - 1]);
    for (int w = 0; w < numWork; ++w)
        span[w] = u[w] - t[w];

    // While the threshold holds, the searches mostly try curvatures tried before.
    float knee[maxCount];
    bool thresholdHolds = true, ratioHolds = true;
    for (int w = 1; w < numWork; ++w)
    {
        thresholdHolds = thresholdHolds && same (t[w], t[0]) && same (u[w], u[0]);
        ratioHolds = ratioHolds && same (inverseRatio[w], inverseRatio[0]);
    }
    if (thresholdHolds)
        for (int w = 0; w < numWork; ++w)
        {
            if (same (t[w], path.t) && same (u[w], path.u) && path.lower < inverseRatio[w] && inverseRatio[w] <= path.upper)
                knee[w] = path.knee;
            else
                searchRemembering (t + w, u + w, span + w, inverseRatio + w, knee + w, 1);
        }
    else if (ratioHolds)
        searchWithinBand (t, u, span, inverseRatio, knee, numWork);
    else
        searchSideBySide (t, u, span, inverseRatio, knee, numWork);

    // The knee tops, line scales and makeups, each library function in a loop of its own so
    // the calls of neighbouring samples overlap. A knee top for the t, u and k of the one before
    // it is taken from that one.
    float falloff[maxCount], kneeTopDb[maxCount], lineScale[maxCount], fullScale[maxCount];
    bool fresh[maxCount];
    for (int w = 0; w < numWork; ++w)
    {
        fresh[w] = ! (same (t[w], kneeTop.t) && same (u[w], kneeTop.u) && same (knee[w], kneeTop.k));
        kneeTop = { t[w], u[w], knee[w], kneeTop.test };
    }
    for (int w = 0; w < numWork; ++w)
        falloff[w] = fresh[w] ? std::exp (-span[w] * knee[w]) : 0.0f;
    for (int w = 0; w < numWork; ++w)
        kneeTopDb[w] = fresh[w] ? toDecibels ((1.0f - falloff[w]) / knee[w] + t[w]) : (w == 0 ? kneeTop.test : kneeTopDb[w - 1]);
    if (numWork > 0)
        kneeTop.test = kneeTopDb[numWork - 1];
    for (int w = 0; w < numWork; ++w)
        lineScale[w] = fromDecibels (kneeTopDb[w] - (thresholdDb[work[w]] + CompressorCurve::kneeWidth) * inverseRatio[w]);
    for (int w = 0; w < numWork; ++w)
    {
        auto& c = curves[work[w]];
        c.thresholdGain = t[w];
        c.kneeTopGain = u[w];
        c.inverseRatio = inverseRatio[w];
        c.kneeShape = knee[w];
        c.kneeTopDb = kneeTopDb[w];
        c.lineScale = lineScale[w];
        fullScale[w] = 1.0f / c.computeGain (1.0f);
    }
    for (int w = 0; w < numWork; ++w)
        curves[work[w]].makeupGain = std::pow (fullScale[w], 0.6f);

    for (int j = 0; j < count; ++j)
    {
        if (! moved[j])
            curves[j] = j == 0 ? lastCurve : curves[j - 1];
        curves[j].attackExponent = exponent[j];
    }
    lastCurve = curves[count - 1];
}
