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

// 1 where a and b are the same float, else 0: an int, so that several combine without a branch.
int same (float a, float b) noexcept { return a == b ? 1 : 0; }

// 1 where the band around a power of ten 10^y left its float open (or y is out of range), else 0.
int leftOpen (float y, float below, float above) noexcept { return (PowerBand::tenInRange (y) & (below == above)) ? 0 : 1; }

constexpr float makeupExponent = 0.6f;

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
    static_assert (CompressorKneeBand::maxCount >= maxCount && PowerBand::maxOpen >= maxCount);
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
    PowerBand::forEachOpen (open, count, [&] (int w) { knee[w] = searchStepByStep (t[w], u[w], span[w], inverseRatio[w]); });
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
                                     const float* thresholdDb, int count, float rate, Lanes lanes) noexcept
{
    // Nearly all of this is loops over the samples, which take half the steps in wide lanes.
    if (lanes == Lanes::widest && wideRegisters())
        deriveInWideLanes (curves, attackMs, ratio, thresholdDb, count, rate);
    else
        deriveInLanes (curves, attackMs, ratio, thresholdDb, count, rate);
}

void CompressorCurveDeriver::deriveInWideLanes (CompressorCurve* curves, const float* attackMs, const float* ratio,
                                                const float* thresholdDb, int count, float rate) noexcept
{
    deriveInLanes (curves, attackMs, ratio, thresholdDb, count, rate);
}

void CompressorCurveDeriver::deriveInLanes (CompressorCurve* curves, const float* attackMs, const float* ratio,
                                            const float* thresholdDb, int count, float rate) noexcept
{
    count = std::min (count, maxCount);
    if (count <= 0)
        return;
    if (! (rate > 0.0f))
    {
        std::fill (curves, curves + count, lastCurve);
        return;
    }

    // Which samples need the knee worked out: those whose ratio, threshold or rate moved from the
    // sample before. The others keep the curve before them. The attack's constant is worked out
    // for every sample: where the attack holds, that gives the same float again.
    int moved[maxCount], thresholdMovedAt[maxCount], work[maxCount];
    float exponent[maxCount];
    thresholdMovedAt[0] = same (thresholdDb[0], last.thresholdDb) ? 0 : 1;
    moved[0] = (same (ratio[0], last.ratio) & ! thresholdMovedAt[0] & same (rate, last.rate)) ? 0 : 1;
    for (int j = 1; j < count; ++j)
    {
        thresholdMovedAt[j] = same (thresholdDb[j], thresholdDb[j - 1]) ? 0 : 1;
        moved[j] = (same (ratio[j], ratio[j - 1]) & ! thresholdMovedAt[j]) ? 0 : 1;
    }
    for (int j = 0; j < count; ++j)
        exponent[j] = 1.0f / (rate * attackMs[j] * 0.001f);
    last = { attackMs[count - 1], ratio[count - 1], thresholdDb[count - 1], rate };

    // The searches' inputs, packed one after another where some samples hold (while a knob
    // sweeps, every sample moves and the inputs are taken as they are).
    const bool everyMoved = PowerBand::numOpen (moved, count) == count;
    const int numWork = everyMoved ? count : PowerBand::packOpen (moved, count, work);
    int packedMoved[maxCount];
    float packedThreshold[maxCount], inverseRatio[maxCount], t[maxCount], u[maxCount], span[maxCount];
    const float* threshold = thresholdDb;
    const int* thresholdMoved = thresholdMovedAt;
    if (everyMoved)
    {
        for (int w = 0; w < numWork; ++w)
        {
            work[w] = w;
            inverseRatio[w] = 1.0f / ratio[w];
        }
    }
    else
    {
        for (int w = 0; w < numWork; ++w)
        {
            packedThreshold[w] = thresholdDb[work[w]];
            inverseRatio[w] = 1.0f / ratio[work[w]];
            packedMoved[w] = thresholdMovedAt[work[w]];
        }
        threshold = packedThreshold;
        thresholdMoved = packedMoved;
    }
    const int numThresholdMoved = PowerBand::numOpen (thresholdMoved, numWork);

    // The threshold's gains, where it moved; a search whose threshold did not move takes the
    // gains of the one before.
    if (numThresholdMoved > 0)
    {
        float yT[maxCount], yU[maxCount], tAbove[maxCount], uAbove[maxCount];
        int tOpen[maxCount], uOpen[maxCount], eitherOpen[maxCount];
        for (int w = 0; w < numWork; ++w)
        {
            yT[w] = threshold[w] * 0.05f;
            yU[w] = (CompressorCurve::kneeWidth + threshold[w]) * 0.05f;
            const double tEstimate = PowerBand::twoToThe ((double) yT[w] * PowerBand::log2Of10);
            PowerBand::around (tEstimate, t[w], tAbove[w]);
            const bool near = PowerBand::tenToTheNext (tEstimate, yT[w], yU[w], u[w], uAbove[w]);
            tOpen[w] = thresholdMoved[w] & leftOpen (yT[w], t[w], tAbove[w]);
            uOpen[w] = thresholdMoved[w] & (leftOpen (yU[w], u[w], uAbove[w]) | (near ? 0 : 1));
            eitherOpen[w] = tOpen[w] | uOpen[w];
        }
        PowerBand::forEachOpen (eitherOpen, numWork, [&] (int w)
        {
            if (tOpen[w] != 0)
                t[w] = tenToThe (yT[w]);
            if (uOpen[w] != 0)
                u[w] = tenToThe (yU[w]);
        });
    }
    if (numThresholdMoved < numWork)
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
    int thresholdVaries = 0, ratioVaries = 0;
    for (int w = 1; w < numWork; ++w)
    {
        thresholdVaries |= (same (t[w], t[0]) & same (u[w], u[0])) ? 0 : 1;
        ratioVaries |= same (inverseRatio[w], inverseRatio[0]) ? 0 : 1;
    }
    if (thresholdVaries == 0)
        for (int w = 0; w < numWork; ++w)
        {
            if (same (t[w], path.t) && same (u[w], path.u) && path.lower < inverseRatio[w] && inverseRatio[w] <= path.upper)
                knee[w] = path.knee;
            else
                searchRemembering (t + w, u + w, span + w, inverseRatio + w, knee + w, 1);
        }
    else if (ratioVaries == 0)
        searchWithinBand (t, u, span, inverseRatio, knee, numWork);
    else
        searchSideBySide (t, u, span, inverseRatio, knee, numWork);

    // The knee tops, line scales and makeups, each function in a loop of its own so the work of
    // neighbouring samples overlaps: the exponentials and powers decided side by side where the
    // band can, the few left to the library called in a row. A knee top for the t, u and k of the
    // one before it is taken from that one.
    float falloff[maxCount], falloffAbove[maxCount], exponentOfFalloff[maxCount], kneeTopLevel[maxCount], kneeTopDb[maxCount];
    int fresh[maxCount], open[maxCount];
    if (numWork > 0)
        fresh[0] = (same (t[0], kneeTop.t) & same (u[0], kneeTop.u) & same (knee[0], kneeTop.k)) ? 0 : 1;
    for (int w = 1; w < numWork; ++w)
        fresh[w] = (same (t[w], t[w - 1]) & same (u[w], u[w - 1]) & same (knee[w], knee[w - 1])) ? 0 : 1;
    for (int w = 0; w < numWork; ++w)
    {
        exponentOfFalloff[w] = -span[w] * knee[w];
        PowerBand::exponential (exponentOfFalloff[w], falloff[w], falloffAbove[w]);
        open[w] = fresh[w] & ((PowerBand::expInRange (exponentOfFalloff[w]) & (falloff[w] == falloffAbove[w])) ? 0 : 1);
    }
    PowerBand::forEachOpen (open, numWork, [&] (int w) { falloff[w] = std::exp (exponentOfFalloff[w]); });
    for (int w = 0; w < numWork; ++w)
        kneeTopLevel[w] = (1.0f - falloff[w]) / knee[w] + t[w];
    if (PowerBand::numOpen (fresh, numWork) == numWork)
    {
        for (int w = 0; w < numWork; ++w)
            kneeTopDb[w] = toDecibels (kneeTopLevel[w]);
    }
    else
    {
        PowerBand::forEachOpen (fresh, numWork, [&] (int w) { kneeTopDb[w] = toDecibels (kneeTopLevel[w]); });
        for (int w = 0; w < numWork; ++w)
            if (! fresh[w])
                kneeTopDb[w] = w == 0 ? kneeTop.test : kneeTopDb[w - 1];
    }
    if (numWork > 0)
        kneeTop = { t[numWork - 1], u[numWork - 1], knee[numWork - 1], kneeTopDb[numWork - 1] };

    float lineY[maxCount], lineScale[maxCount], lineAbove[maxCount], fullScale[maxCount];
    double lineU[maxCount], lineEstimate[maxCount];
    for (int w = 0; w < numWork; ++w)
    {
        lineY[w] = (kneeTopDb[w] - (threshold[w] + CompressorCurve::kneeWidth) * inverseRatio[w]) * 0.05f;
        lineU[w] = (double) lineY[w] * PowerBand::log2Of10;
        lineEstimate[w] = PowerBand::twoToThe (lineU[w]);
        PowerBand::around (lineEstimate[w], lineScale[w], lineAbove[w]);
        open[w] = leftOpen (lineY[w], lineScale[w], lineAbove[w]);
    }
    PowerBand::forEachOpen (open, numWork, [&] (int w) { lineScale[w] = tenToThe (lineY[w]); });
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
        open[w] = ((u[w] <= 1.0f) & (leftOpen (lineY[w], makeup[w], makeupAbove[w]) == 0)) ? 0 : 1;
    }
    PowerBand::forEachOpen (open, numWork, [&] (int w) { makeup[w] = std::pow (fullScale[w], makeupExponent); });
    for (int w = 0; w < numWork; ++w)
        curves[work[w]].makeupGain = makeup[w];

    if (numWork < count)
        for (int j = 0; j < count; ++j)
            if (! moved[j])
                curves[j] = j == 0 ? lastCurve : curves[j - 1];
    for (int j = 0; j < count; ++j)
        curves[j].attackExponent = exponent[j];
    lastCurve = curves[count - 1];
}
