#pragma once

#include <vector>
#include "engine/modules/ModuleFrame.h"

// Drives a module with whole runs, as the engine does, over signals held per channel.
namespace ModuleRunner
{
// Positions far from any slice or cycle boundary, so one run covers any test signal.
inline constexpr SlicePosition steady { 0, 1 << 28, 0, 1 << 28 };

// Runs every channel through the module in runs of at most runLength samples, in place.
template <typename Module>
void run (Module& module, std::vector<std::vector<float>>& channels, int runLength = 512, SlicePosition start = steady)
{
    if (channels.empty())
        return;
    const int total = (int) channels[0].size();
    std::vector<float*> pointers (channels.size());
    for (int offset = 0; offset < total; offset += runLength)
    {
        for (size_t c = 0; c < channels.size(); ++c)
            pointers[c] = channels[c].data() + offset;

        ModuleRun r;
        r.channels = pointers.data();
        r.numChannels = (int) channels.size();
        r.numSamples = std::min (runLength, total - offset);
        r.start = { start.stutterPos + offset, start.stutterLen, start.refreshPos + offset, start.refreshLen };
        r.blockOffset = 0;
        module.process (r);
    }
}

// Every channel through the module in slices of sliceLength samples (Follow progress starting
// afresh in each), each slice cut into runs whose lengths cycle through runLengths, in place;
// the runs carry the transport's playing flag.
template <typename Module>
void runInSlices (Module& module, std::vector<std::vector<float>>& channels, int sliceLength, const std::vector<int>& runLengths,
                  bool playing = true)
{
    const int total = channels.empty() ? 0 : (int) channels[0].size();
    std::vector<float*> pointers (channels.size());
    for (int offset = 0, r = 0; offset < total; ++r)
    {
        const int pos = offset % sliceLength;
        const int n = std::min ({ runLengths[(size_t) r % runLengths.size()], total - offset, sliceLength - pos });
        for (size_t c = 0; c < channels.size(); ++c)
            pointers[c] = channels[c].data() + offset;
        ModuleRun run;
        run.channels = pointers.data();
        run.numChannels = (int) channels.size();
        run.numSamples = n;
        run.start = { pos, sliceLength, pos, sliceLength };
        run.blockOffset = 0;
        run.isPlaying = playing;
        module.process (run);
        offset += n;
    }
}

// One channel through the module, returned.
template <typename Module>
std::vector<float> runMono (Module& module, std::vector<float> signal, int runLength = 512, SlicePosition start = steady)
{
    std::vector<std::vector<float>> channels { std::move (signal) };
    run (module, channels, runLength, start);
    return channels[0];
}
} // namespace ModuleRunner
