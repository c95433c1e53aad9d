// Cost of one whole editor frame (skin, progress bars and every visible control), as a resize, a
// page change or a popup redraws it, at the design size and at the largest size. What the open
// window costs tick after tick is measured by EditorWindowCostBench.
#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include "processor/PLTrellionAudioProcessor.h"

namespace
{
void editorFrame (benchmark::State& state, int width, int height)
{
    juce::ScopedJuceInitialiser_GUI init;
    PLTrellionAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    editor->setSize (width, height);

    juce::Image frame (juce::Image::RGB, width, height, true);
    {
        juce::Graphics warmUp (frame); // the first paint scales the skin once
        editor->paintEntireComponent (warmUp, true);
    }
    for (auto _ : state)
    {
        juce::Graphics g (frame);
        editor->paintEntireComponent (g, true);
        benchmark::DoNotOptimize (frame.getPixelAt (width / 2, height / 2));
    }

    processor.editorBeingDeleted (editor.get());
}
} // namespace

BENCHMARK_CAPTURE (editorFrame, 800x600, 800, 600)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (editorFrame, 1600x1200, 1600, 1200)->Unit (benchmark::kMillisecond);
