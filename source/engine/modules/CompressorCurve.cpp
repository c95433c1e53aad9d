#include "CompressorCurve.h"
#include <algorithm>
#include <cmath>
#include "ExpBracket.h"
#include "ModuleFrame.h"
#include "PowerBand.h"

namespace
{
constexpr float levelFloor = 1.0e-10f;

float toDecibels (float x) noexcept { return gainToDecibels (x, levelFloor); }
float tenToThe (float y) noexcept { return std::pow (10.0f, y); }

bool same (float a, float b) noexcept { return a == b; }

// 1 where the band around a power of ten 10^y left its float open (or y is out of range), else 0.
int leftOpen (float y, float below, float above) noexcept { return PowerBand::tenInRange (y) & (below == above) ? 0 : 1; }

constexpr float makeupExponent = 0.6f;

// fn (w) for each w < count with open[w] set. Those are few: they are packed first and taken
// in a row, without a branch per value.
template <typename Fn>
void forEachOpen (const int* open, int count, Fn&& fn) noexcept
{
    int which[CompressorCurveDeriver::maxCount], numOpen = 0;
    for (int w = 0; w < count; ++w)
    {
        which[numOpen] = w;
        numOpen += open[w];
    }
    for (int i = 0; i < numOpen; ++i)
        fn (which[i]);
}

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

    // The few searches the band leaves open, step by step.
    forEachOpen (open, count, [&] (int w) { knee[w] = searchStepByStep (t[w], u[w], span[w], inverseRatio[w]); });
}

float CompressorCurveDeriver::searchStepByStep (float t, float u, float span, float r) const noexcept
{
    using Settled = CompressorKneeBand::Settled;
    const bool admitted = band.admits (t, u);
    float k = CompressorKneeBand::first, lo = CompressorKneeBand::lowest, hi = CompressorKneeBand::highest;
    for (int step = 0; step < kneeSteps; ++step)
    {
        const Settled settled = admitted ? band.decide (t, k) : Settled::open;
        bool takes = settled == Settled::takes;
        if (settled == Settled::open)
        {
            // As searchSideBySide settles a step, else from the exponential itself.
            const float x = span * k;
            bool bracketed = false;
            if (x >= 0.0f && x <= ExpBracket::maxArgument)
            {
                const auto e = ExpBracket::of (x);
                const bool above = r > kneeTest (t, u, k, e.below), below = ! (r > kneeTest (t, u, k, e.above));
                bracketed = above | below;
                takes = above;
            }
            if (! bracketed)
                takes = r > kneeTest (t, u, k, std::exp (span * k));
        }
        (takes ? hi : lo) = k;
        k = std::sqrt (hi * lo);
    }
    return k;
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
    bool moved[maxCount];
    int thresholdMoved[maxCount];
    int work[maxCount], numWork = 0, numThresholdMoved = 0;
    float exponent[maxCount], t[maxCount], u[maxCount], span[maxCount], inverseRatio[maxCount];
    float lastExponent = lastCurve.attackExponent;
    for (int j = 0; j < count; ++j)
    {
        const Inputs in { attackMs[j], ratio[j], thresholdDb[j], rate };
        if (! (same (in.attackMs, last.attackMs) && same (rate, last.rate)))
            lastExponent = 1.0f / (rate * in.attackMs * 0.001f);
        exponent[j] = lastExponent;
        thresholdMoved[numWork] = same (in.thresholdDb, last.thresholdDb) ? 0 : 1;
        numThresholdMoved += thresholdMoved[numWork];
        moved[j] = ! (same (in.ratio, last.ratio) && same (in.thresholdDb, last.thresholdDb) && same (rate, last.rate));
        if (moved[j])
        {
            inverseRatio[numWork] = 1.0f / in.ratio;
            work[numWork++] = j;
        }
        last = in;
    }
    // The threshold's gains, where it moved; a search whose threshold did not move takes the
    // gains of the one before.
    float yT[maxCount], yU[maxCount], tAbove[maxCount], uAbove[maxCount];
    for (int w = 0; w < numWork; ++w)
    {
        yT[w] = thresholdDb[work[w]] * 0.05f;
        yU[w] = (CompressorCurve::kneeWidth + thresholdDb[work[w]]) * 0.05f;
    }
    if (numThresholdMoved > 0)
    {
        int tOpen[maxCount], uOpen[maxCount];
        for (int w = 0; w < numWork; ++w)
        {
            PowerBand::tenToThe (yT[w], t[w], tAbove[w]);
            PowerBand::tenToThe (yU[w], u[w], uAbove[w]);
            tOpen[w] = thresholdMoved[w] & leftOpen (yT[w], t[w], tAbove[w]);
            uOpen[w] = thresholdMoved[w] & leftOpen (yU[w], u[w], uAbove[w]);
        }
        forEachOpen (tOpen, numWork, [&] (int w) { t[w] = tenToThe (yT[w]); });
        forEachOpen (uOpen, numWork, [&] (int w) { u[w] = tenToThe (yU[w]); });
    }
    for (int w = 0; w < numWork; ++w)
        if (! thresholdMoved[w])
        {
            t[w] = w == 0 ? lastCurve.thresholdGain : t[w - 1];
            u[w] = w == 0 ? lastCurve.kneeTopGain : u[w - 1];
        }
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

    // The knee tops, line scales and makeups, each function in a loop of its own so the work of
    // neighbouring samples overlaps: the exponentials and powers decided side by side where the
    // band can, the few left to the library called in a row. A knee top for the t, u and k of the
    // one before it is taken from that one.
    float falloff[maxCount], falloffAbove[maxCount], exponentOfFalloff[maxCount], kneeTopDb[maxCount];
    int fresh[maxCount];
    for (int w = 0; w < numWork; ++w)
    {
        fresh[w] = same (t[w], kneeTop.t) && same (u[w], kneeTop.u) && same (knee[w], kneeTop.k) ? 0 : 1;
        kneeTop = { t[w], u[w], knee[w], kneeTop.test };
    }
    int open[maxCount];
    for (int w = 0; w < numWork; ++w)
    {
        exponentOfFalloff[w] = -span[w] * knee[w];
        PowerBand::exponential (exponentOfFalloff[w], falloff[w], falloffAbove[w]);
        open[w] = fresh[w] & (PowerBand::expInRange (exponentOfFalloff[w]) & (falloff[w] == falloffAbove[w]) ? 0 : 1);
    }
    forEachOpen (open, numWork, [&] (int w) { falloff[w] = std::exp (exponentOfFalloff[w]); });
    for (int w = 0; w < numWork; ++w)
        kneeTopDb[w] = fresh[w] ? toDecibels ((1.0f - falloff[w]) / knee[w] + t[w]) : (w == 0 ? kneeTop.test : kneeTopDb[w - 1]);
    if (numWork > 0)
        kneeTop.test = kneeTopDb[numWork - 1];

    float lineY[maxCount], lineScale[maxCount], lineAbove[maxCount], fullScale[maxCount];
    double lineU[maxCount], lineEstimate[maxCount];
    for (int w = 0; w < numWork; ++w)
    {
        lineY[w] = (kneeTopDb[w] - (thresholdDb[work[w]] + CompressorCurve::kneeWidth) * inverseRatio[w]) * 0.05f;
        lineU[w] = (double) lineY[w] * PowerBand::log2Of10;
        lineEstimate[w] = PowerBand::twoToThe (lineU[w]);
        PowerBand::around (lineEstimate[w], lineScale[w], lineAbove[w]);
        open[w] = leftOpen (lineY[w], lineScale[w], lineAbove[w]);
    }
    forEachOpen (open, numWork, [&] (int w) { lineScale[w] = tenToThe (lineY[w]); });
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

    // Up to a knee top of full scale, the curve at full scale is the line scale itself, so the
    // full-scale gain is its reciprocal, whose power follows from the line scale's exponent.
    float makeup[maxCount], makeupAbove[maxCount];
    for (int w = 0; w < numWork; ++w)
    {
        PowerBand::powerOfReciprocal (lineU[w], lineEstimate[w], lineScale[w], fullScale[w], makeupExponent, makeup[w], makeupAbove[w]);
        open[w] = (u[w] <= 1.0f) & (leftOpen (lineY[w], makeup[w], makeupAbove[w]) == 0) ? 0 : 1;
    }
    forEachOpen (open, numWork, [&] (int w) { makeup[w] = std::pow (fullScale[w], makeupExponent); });
    for (int w = 0; w < numWork; ++w)
        curves[work[w]].makeupGain = makeup[w];

    for (int j = 0; j < count; ++j)
    {
        if (! moved[j])
            curves[j] = j == 0 ? lastCurve : curves[j - 1];
        curves[j].attackExponent = exponent[j];
    }
    lastCurve = curves[count - 1];
}
