#include <gtest/gtest.h>
#include "BackgroundLoad.h"
#include "editor/PLTrellionAudioProcessorEditor.h"
#include "processor/PLTrellionAudioProcessor.h"

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
void dispatchPendingMessages()
{
    for (int i = 0; i < 200 && juce::dispatchNextMessageOnSystemQueue (true); ++i) {}
}
} // namespace

// The window opens and closes again and again while the audio thread processes and another
// thread automates parameters, the page included.
TEST (EditorLifetime, OpenAndCloseUnderLoad)
{
    PLTrellionAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    const BackgroundLoad load (processor, { "pageNum", "input", "mix", "gateThreshold", "gateThresholdRange", "stutterSync", "sidechainVol",
                                            "refreshSync", "stutterTimeFree", "refreshTimeBpm", "currentPresetIndex" }, 42);

    for (int i = 0; i < 100; ++i)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        ASSERT_NE (editor, nullptr);
        editor->setSize (400 + (i % 5) * 300, 300 + (i % 4) * 300);
        (void) editor->createComponentSnapshot (editor->getLocalBounds().withSizeKeepingCentre (200, 150));
        if (auto* window = dynamic_cast<PLTrellionAudioProcessorEditor*> (editor.get()))
            window->timerCallback(); // rebinds the slots and renews the read-outs the automation changed
        dispatchPendingMessages();
        processor.editorBeingDeleted (editor.get());
        editor.reset();
        dispatchPendingMessages();
    }
}
