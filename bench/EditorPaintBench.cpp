// Cost of one whole editor frame (skin, progress bars and every visible control), as a resize, a
// page change or a popup redraws it, at the design size and at the largest size; and at a large
// size with each popup open or none, into the kind of image a Linux window paints into, which is
// what a popup adds to each step of a drag. What the open window costs tick after tick is
// measured by EditorWindowCostBench.
#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include "editor/PLTrellionAudioProcessorEditor.h"
#include "processor/PLTrellionAudioProcessor.h"
#include "ButtonClick.h"
#include "MessageLoop.h"

namespace
{
void editorFrame (benchmark::State& state, int width, int height, juce::Image::PixelFormat format = juce::Image::RGB, const char* openButton = "")
{
    juce::ScopedJuceInitialiser_GUI init;
    PLTrellionAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    editor->setSize (width, height);
    if (*openButton != 0)
        clickButton (*editor, openButton);
    // Every picture made at this size, so the frames measured draw and never wait.
    auto& pictures = dynamic_cast<PLTrellionAudioProcessorEditor&> (*editor).getPictures();
    MessageLoop::runUntil ([&pictures] { return pictures.isReady(); }, 60.0);

    juce::Image frame (format, width, height, true);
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
BENCHMARK_CAPTURE (editorFrame, argb_1580x1185_none, 1580, 1185, juce::Image::ARGB, "")->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (editorFrame, argb_1580x1185_fx, 1580, 1185, juce::Image::ARGB, "gearButton0")->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (editorFrame, argb_1580x1185_aigen, 1580, 1185, juce::Image::ARGB, "aiGenButton")->Unit (benchmark::kMillisecond);
