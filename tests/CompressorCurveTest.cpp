#include <cstring>
#include <functional>
#include <string>
#include <gtest/gtest.h>
#include "engine/modules/CompressorCurve.h"
#include "engine/modules/ModuleFrame.h"

namespace
{
// The curve worked out from scratch for every sample, step for step as the compressor did it
// before the deriver took over: the deriver must give exactly these floats.
CompressorCurve fromScratch (float attackMs, float ratio, float thresholdDb, float rate)
{
    const auto fromDecibels = [] (float dB) { return std::pow (10.0f, dB * 0.05f); };
    CompressorCurve c;
    const float t = c.thresholdGain = fromDecibels (thresholdDb);
    c.inverseRatio = 1.0f / ratio;
    c.attackExponent = 1.0f / (rate * attackMs * 0.001f);
    const float u = fromDecibels (CompressorCurve::kneeWidth + thresholdDb);
    float lo = 0.1f, hi = 10000.0f, k = 5.0f;
    for (int step = 0; step < 15; ++step)
    {
        if (c.inverseRatio > k * u / (std::exp ((u - t) * k) * (t * k + 1.0f) - 1.0f))
            hi = k;
        else
            lo = k;
        k = std::sqrt (hi * lo);
    }
    c.kneeShape = k;
    c.kneeTopDb = gainToDecibels ((1.0f - std::exp (-(u - t) * k)) / k + t, 1.0e-10f);
    c.kneeTopGain = u;
    c.lineScale = fromDecibels (c.kneeTopDb - (thresholdDb + std::max (CompressorCurve::kneeWidth, 0.0f)) * c.inverseRatio);
    c.makeupGain = std::pow (1.0f / c.computeGain (1.0f), 0.6f);
    return c;
}

bool identical (const CompressorCurve& a, const CompressorCurve& b)
{
    return std::memcmp (&a, &b, sizeof (CompressorCurve)) == 0;
}

struct Sweep
{
    std::string name;
    // The knobs of sample i of n: attack, ratio, threshold.
    std::function<void (int i, int n, float& attackMs, float& ratio, float& thresholdDb)> at;
    int samples = 120000;
};

float along (float from, float to, int i, int n) { return from + (to - from) * ((float) i / (float) n); }
} // namespace

// Every sample of long sweeps of each knob, alone and together, derived a stretch at a time as
// the compressor does (stretches of 64, of one, and of uneven lengths), in the widest registers
// the processor has and in the plain build's, against the curve worked out from scratch for
// each sample.
TEST (CompressorCurve, DerivedCurvesMatchTheCurveFromScratchOverDenseSweeps)
{
    std::vector<Sweep> sweeps {
        { "threshold down", [] (int i, int n, float& a, float& r, float& t) { a = 1.0f; r = 4.0f; t = along (0.0f, -60.0f, i, n); } },
        { "threshold up at ratio 20", [] (int i, int n, float& a, float& r, float& t) { a = 10.0f; r = 20.0f; t = along (-60.0f, 0.0f, i, n); } },
        { "ratio up", [] (int i, int n, float& a, float& r, float& t) { a = 1.0f; r = along (1.0f, 20.0f, i, n); t = -24.0f; } },
        { "ratio down near 1", [] (int i, int n, float& a, float& r, float& t) { a = 0.1f; r = along (1.5f, 1.0f, i, n); t = -3.0f; } },
        { "ratio down near 1 at the lowest threshold", [] (int i, int n, float& a, float& r, float& t) { a = 1.0f; r = along (1.2f, 1.0f, i, n); t = -60.0f; } },
        { "attack up", [] (int i, int n, float& a, float& r, float& t) { a = along (0.1f, 100.0f, i, n); r = 4.0f; t = -12.0f; } },
        { "all three", [] (int i, int n, float& a, float& r, float& t) { a = along (100.0f, 0.1f, i, n); r = along (1.0f, 20.0f, i, n); t = along (-40.0f, -1.0f, i, n); } },
        // A knob that holds for stretches between steps, as a host's automation moves it.
        { "stepped threshold and ratio", [] (int i, int, float& a, float& r, float& t) { a = 1.0f; r = 2.0f + 0.1f * (float) ((i / 37) % 50); t = -30.0f + 0.01f * (float) (i / 53); } },
    };
    // The threshold alone sweeping at ratios from 1 to 20: slowly over the whole range, up and
    // down, and quickly, 12 dB in every 500 samples, up and down.
    for (float fixedRatio : { 1.0f, 1.1f, 1.5f, 2.0f, 4.0f, 10.0f, 20.0f })
    {
        const auto name = [fixedRatio] (const char* what) { return std::string (what) + " at ratio " + std::to_string (fixedRatio); };
        sweeps.push_back ({ name ("threshold slowly down"), [fixedRatio] (int i, int n, float& a, float& r, float& t) { a = 1.0f; r = fixedRatio; t = along (0.0f, -60.0f, i, n); }, 40000 });
        sweeps.push_back ({ name ("threshold slowly up"), [fixedRatio] (int i, int n, float& a, float& r, float& t) { a = 1.0f; r = fixedRatio; t = along (-60.0f, 0.0f, i, n); }, 40000 });
        sweeps.push_back ({ name ("threshold quickly up"), [fixedRatio] (int i, int, float& a, float& r, float& t) { a = 1.0f; r = fixedRatio; t = along (-24.0f - (float) ((i / 500) % 4) * 12.0f, -12.0f - (float) ((i / 500) % 4) * 12.0f, i % 500, 500); }, 40000 });
        sweeps.push_back ({ name ("threshold quickly down"), [fixedRatio] (int i, int, float& a, float& r, float& t) { a = 1.0f; r = fixedRatio; t = along (-1.0f - (float) ((i / 500) % 5) * 11.0f, -13.0f - (float) ((i / 500) % 5) * 11.0f, i % 500, 500); }, 40000 });
    }
    // Stretch lengths taken in turn: 64, 1, and uneven ones, so the memos meet every kind of hand-over.
    const std::vector<std::vector<int>> stretchings { { 64 }, { 1 }, { 13, 64, 1, 40 } };

    std::vector<CompressorCurve> expected;
    for (const auto& sweep : sweeps)
        for (float rate : { 48000.0f, 44100.0f })
        {
            const int n = sweep.samples;
            expected.resize ((size_t) n);
            for (int i = 0; i < n; ++i)
            {
                float attack, ratio, threshold;
                sweep.at (i, n, attack, ratio, threshold);
                expected[(size_t) i] = fromScratch (attack, ratio, threshold, rate);
            }
            for (const auto& stretches : stretchings)
                for (auto lanes : { CompressorCurveDeriver::Lanes::widest, CompressorCurveDeriver::Lanes::plain })
                {
                    SCOPED_TRACE (sweep.name + ", first stretch " + std::to_string (stretches[0]) + ", rate " + std::to_string (rate)
                                  + (lanes == CompressorCurveDeriver::Lanes::plain ? ", plain lanes" : ", widest lanes"));
                    CompressorCurveDeriver deriver;
                    int mismatches = 0;
                    float attack[64], ratio[64], threshold[64];
                    for (int first = 0, s = 0; first < n; first += stretches[(size_t) s++ % stretches.size()])
                    {
                        const int count = std::min (stretches[(size_t) s % stretches.size()], n - first);
                        for (int j = 0; j < count; ++j)
                            sweep.at (first + j, n, attack[j], ratio[j], threshold[j]);
                        CompressorCurve curves[64];
                        deriver.derive (curves, attack, ratio, threshold, count, rate, lanes);
                        for (int j = 0; j < count; ++j)
                            if (! identical (curves[j], expected[(size_t) (first + j)]) && mismatches++ < 3)
                                ADD_FAILURE() << "sample " << first + j << " differs";
                        EXPECT_TRUE (identical (deriver.current(), curves[count - 1]));
                    }
                    EXPECT_EQ (mismatches, 0);
                }
        }
}
