#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <juce_gui_basics/juce_gui_basics.h>
#include "PopupHost.h"
#include "WindowPictures.h"
#include "controls/FittedPictureComponent.h"
#include "controls/PopupBlocker.h"
#include "../aigen/PresetTextApplier.h"
#include "../aigen/PresetTextGenerator.h"

// The AI GEN overlay: a description box and a Generate button over the popup picture. Generate
// runs the matching, drawing and applying on a worker thread; a 16 ms timer picks up the posted
// completion, shows the outcome and closes the popup.
//
// The worker uses the popup's generator and the parameter tree, so the popup keeps it joinable
// and joins it before anything it uses goes away; everything posted back to the message thread
// holds a SafePointer. Closing the popup does not stop a generation, closing the window does:
// the destructor calls it off and waits. The worker looks at that between one keyword's search
// and the next and once more before it applies anything: called off before that last look, it
// ends within one search, having set nothing; past it, the apply runs to its end while the
// destructor waits, every parameter the generated text names is set (and the host notified),
// and the settings stay, with no popup left to show them. The description box holds at most
// maxDescriptionLength characters, which bounds the search too.
//
// The children lie on the picture, which is centred in a window that is not 4:3 (PopupFrame).
class AiGenPopup : public juce::Component,
                   private juce::Timer
{
public:
    AiGenPopup (PopupHost& host, juce::AudioProcessorValueTreeState& parameters);
    ~AiGenPopup() override;

    void paint (juce::Graphics&) override {}
    void resized() override;

    // Has the window ready the picture at the size this popup would draw it at that size (the
    // window's new size, before the popup is laid out at it).
    void expectBackground (int width, int height);
    // How far the picture at the popup's size is: drawn on the last paint, made, or not yet.
    WindowPictures::Progress getBackgroundProgress() const;

    void showPopup();
    void hidePopup();
    void startGeneration();

    bool isGenerationRunning() const noexcept { return isGenerating.load(); }
    const juce::String& getResultMessage() const noexcept { return resultMessage; }
    PresetTextGenerator& getGenerator() noexcept { return generator; }

    // How a worker is started; tests swap in one that fails.
    using ThreadLauncher = std::function<std::thread (std::function<void()>)>;
    void setThreadLauncher (ThreadLauncher);

    static constexpr int timerIntervalMs = 16;
    static constexpr int maxDescriptionLength = 2000;
    static constexpr const char* initialText = "Enter your sound description...";
    static constexpr const char* failedToStartText = "Could not start the generation";
    static constexpr const char* failedText = "Generation failed. Parameters may be partly set.";

    // One tick of the completion timer, callable by tests.
    void timerCallback() override;

private:
    void runGeneration (const juce::String& description);
    void finishWithFailure (const juce::String& text);
    void setGenerateIdle();
    void joinWorker();

    PopupHost& host;
    std::unique_ptr<FittedPictureComponent> backgroundComponent;
    std::unique_ptr<PopupBlocker> blocker;
    juce::TextButton closeButton;
    juce::TextEditor descriptionEditor;
    juce::TextButton generateButton;
    juce::Label resultLabel;
    juce::Label statusLabel;

    std::atomic<bool> resultReady { false };
    std::atomic<bool> isGenerating { false };
    std::atomic<bool> generationFailed { false };
    std::atomic<bool> cancelRequested { false };
    juce::String resultMessage;

    PresetTextGenerator generator;
    PresetTextApplier applier;

    ThreadLauncher launchThread;
    std::thread worker;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AiGenPopup)
};
