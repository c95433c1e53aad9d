#pragma once

#include <optional>
#include "EditorHarness.h"
#include "TestPlayHead.h"
#include "editor/controls/ProgressIndicator.h"
#include "editor/controls/VUMeter.h"

// A harness whose processor runs blocks at 48 kHz with a play head, as a host would, and whose
// window's timers can be ticked by hand.
struct EditorWindow : EditorHarness
{
    EditorWindow()
    {
        getProcessor().setRateAndBufferSizeDetails (48000.0, 512);
        getProcessor().prepareToPlay (48000.0, 512);
        getProcessor().setPlayHead (&playHead);
    }

    ~EditorWindow() { getProcessor().setPlayHead (nullptr); }

    // One block of a 1 kHz sine, with its own amplitude on each channel.
    void processStereo (float left, float right, std::optional<juce::int64> time = 0)
    {
        playHead.timeInSamples = time;
        juce::AudioBuffer<float> block (2, 512);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < block.getNumSamples(); ++i)
                block.setSample (ch, i, (ch == 0 ? left : right) * std::sin (juce::MathConstants<float>::twoPi * 1000.0f * (float) i / 48000.0f));
        juce::MidiBuffer midi;
        getProcessor().processBlock (block, midi);
    }

    void processSine (float amplitude, std::optional<juce::int64> time = 0) { processStereo (amplitude, amplitude, time); }

    // The editor's timer only.
    void tick (int count = 1)
    {
        for (int i = 0; i < count; ++i)
            getEditor().timerCallback();
    }

    // Every timer of the window, as the message loop would run them: the editor's, the meters'
    // and the overlay's.
    void tickAllTimers (int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            getEditor().timerCallback();
            for (auto* id : { "inputMeter0", "inputMeter1", "outputMeter0", "outputMeter1" })
                child<VUMeter> (id).timerCallback();
            child<ProgressIndicator> ("progressOverlay").timerCallback();
        }
    }

    juce::String boundId (int slot) { return child<RangeKnobSlider> ("slotKnob" + juce::String (slot)).getParamId(); }

    TestPlayHead playHead;
};
