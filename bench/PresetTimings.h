#pragma once

#include <functional>
#include <vector>
#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>

// Every factory preset timed in several passes over the whole library, a second of audio per
// preset and pass; a preset's figure is the median of its passes, so a burst of load on the
// machine moves no preset into or out of "slowest". Reports the median over the presets, the
// slowest preset's figure, how many fall below 100x, and the slowest five by name in the label.
// TRELLION_BENCH_LIST=1 prints every preset's figure.
class PresetTimings
{
public:
    static constexpr int passes = 5;

    // timeOne (preset) loads the preset, prepares, warms up and returns one second's real-time factor.
    void measure (const std::vector<juce::String>& presetNames, const std::function<double (int preset)>& timeOne);
    void report (benchmark::State&) const;

private:
    struct Figure
    {
        double factor;
        int preset;
        bool operator< (const Figure& other) const { return factor < other.factor; }
    };
    std::vector<juce::String> names;
    std::vector<Figure> figures; // slowest first
};
