/*
 * Times each preset in several passes over the whole list, keeps each preset's median factor and
 * sorts the presets slowest first; report then reads that sorted list.
 */
#include "PresetTimings.h"
#include <algorithm>
#include <cstdlib>

namespace
{
// Takes a copy, so the caller's order is kept. An odd count gives the middle value and an even
// count the mean of the two middle ones: {3, 1, 2, 4} sorts to {1, 2, 3, 4} and gives 2.5.
double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    const auto n = values.size();
    return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}
} // namespace

void PresetTimings::measure (const std::vector<juce::String>& presetNames, const std::function<double (int)>& timeOne)
{
    names = presetNames;
    std::vector<std::vector<double>> runs (names.size());
    // Each pass runs over the whole list before the next begins, so a burst of load falls on
    // single passes of many presets rather than on all passes of one.
    for (int pass = 0; pass < passes; ++pass)
        for (size_t i = 0; i < names.size(); ++i)
            runs[i].push_back (timeOne ((int) i));

    figures.clear();
    for (size_t i = 0; i < names.size(); ++i)
        figures.push_back ({ median (runs[i]), (int) i });
    // Sorted ascending by real-time factor, so the lowest factor, which is the slowest preset,
    // comes first.
    std::sort (figures.begin(), figures.end());

    if (std::getenv ("TRELLION_BENCH_LIST") != nullptr)
        for (const auto& f : figures)
            std::printf ("%8.1fx  %s\n", f.factor, names[(size_t) f.preset].toRawUTF8());
}

void PresetTimings::report (benchmark::State& state) const
{
    // Nothing is reported before measure has run, which also keeps median away from an empty list.
    if (figures.empty())
        return;
    std::vector<double> factors;
    for (const auto& f : figures)
        factors.push_back (f.factor);
    state.counters["median"] = median (factors);
    state.counters["slowest"] = figures.front().factor;
    state.counters["below100x"] = (double) std::count_if (factors.begin(), factors.end(), [] (double f) { return f < 100.0; });

    juce::StringArray slowest;
    for (size_t k = 0; k < std::min<size_t> (5, figures.size()); ++k)
        slowest.add (names[(size_t) figures[k].preset] + " " + juce::String (juce::roundToInt (figures[k].factor)) + "x");
    state.SetLabel (("slowest: " + slowest.joinIntoString (", ")).toStdString());
}
