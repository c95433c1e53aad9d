// The compressor's curve while its Threshold sweeps: what deriving it costs per sample, against
// the floor of the same arithmetic, the library calls no exact road can skip while the threshold
// moves every sample (the knee top's exponential and logarithm, and the powers of threshold,
// knee top, line and makeup; the knee search settles its steps without the library), called
// back to back in plain loops so they overlap as well as they can. Times 48,000 a sample's cost
// is the cost of a second of audio.
#include <cmath>
#include <benchmark/benchmark.h>
#include "engine/modules/CompressorCurve.h"

namespace
{
constexpr int span = 64, sweepSamples = 24000;
constexpr double sampleRate = 48000.0;

// CPU seconds per sample, which Google Benchmark prints with its SI prefix (n for nanoseconds).
void countSamples (benchmark::State& state)
{
    state.counters["perSample"] = benchmark::Counter ((double) state.iterations() * sweepSamples,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

float thresholdAt (int i) { return -24.0f + 12.0f * ((float) i / (float) sweepSamples); }

void compressorCurveThresholdSweep (benchmark::State& state)
{
    CompressorCurveDeriver deriver;
    float attack[span], ratio[span], threshold[span];
    CompressorCurve curves[span];
    for (auto _ : state)
        for (int first = 0; first < sweepSamples; first += span)
        {
            for (int j = 0; j < span; ++j)
            {
                attack[j] = 1.0f;
                ratio[j] = 4.0f;
                threshold[j] = thresholdAt (first + j);
            }
            deriver.derive (curves, attack, ratio, threshold, span, (float) sampleRate);
            benchmark::DoNotOptimize (curves);
        }
    countSamples (state);
}

void compressorCurveLibraryFloor (benchmark::State& state)
{
    float x[span], out[span] {};
    for (auto _ : state)
        for (int first = 0; first < sweepSamples; first += span)
        {
            for (int j = 0; j < span; ++j)
                x[j] = thresholdAt (first + j) * 0.05f;
            for (int j = 0; j < span; ++j)
                out[j] += std::exp (x[j] * 1.01f);
            for (int j = 0; j < span; ++j)
                out[j] += std::pow (10.0f, x[j]) + std::pow (10.0f, x[j] + 0.1f) + std::pow (10.0f, 0.9f * x[j])
                          + std::pow (0.5f - 0.1f * x[j], 0.6f) + std::log10 (1.0f - x[j]);
            benchmark::DoNotOptimize (out);
        }
    countSamples (state);
}
} // namespace

BENCHMARK (compressorCurveThresholdSweep)->Unit (benchmark::kMicrosecond);
BENCHMARK (compressorCurveLibraryFloor)->Unit (benchmark::kMicrosecond);
