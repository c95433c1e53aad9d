#include <chrono>
#include <thread>
#include <gtest/gtest.h>
#include "EditorHarness.h"
#include "MessageLoop.h"
#include "ScriptedDraws.h"

namespace
{
struct PopupHarness
{
    PopupHarness() : popup (h.getEditor().getAiGenPopup()) {}

    template <typename T>
    T& child (const char* id)
    {
        auto* c = dynamic_cast<T*> (popup.findChildWithID (id));
        if (c == nullptr)
            throw std::runtime_error (std::string ("no popup child ") + id);
        return *c;
    }

    juce::TextEditor& description() { return child<juce::TextEditor> ("aiGenDescription"); }
    juce::TextButton& generate() { return child<juce::TextButton> ("aiGenGenerateButton"); }
    juce::Label& status() { return child<juce::Label> ("aiGenStatusLabel"); }
    juce::Label& result() { return child<juce::Label> ("aiGenResultLabel"); }

    void open() { h.child<juce::TextButton> ("aiGenButton").onClick(); }

    ScriptedDraws* script (std::vector<float> draws, std::atomic<bool>* release = nullptr)
    {
        auto source = std::make_unique<ScriptedDraws> (std::move (draws), release);
        auto* raw = source.get();
        popup.getGenerator().setDrawSource (std::move (source));
        return raw;
    }

    void generateWith (const juce::String& text)
    {
        description().setText (text, juce::dontSendNotification);
        generate().onClick();
    }

    // Delivers the worker's posted completion and the timer ticks until the condition holds;
    // bounded so that a fault fails the test instead of hanging it.
    template <typename Condition>
    bool pumpUntil (Condition done)
    {
        for (int i = 0; i < 5000 && ! done(); ++i)
        {
            runPendingMessages();
            popup.timerCallback();
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
        return done();
    }

    EditorHarness h;
    AiGenPopup& popup;
};

// Rule 91 alone ("wide"): two keep-or-drop draws, then spreadMix and spreadWidth.
const std::vector<float> wideDraws { 0.0f, 0.0f, 0.5f, 0.375f };
const juce::String wideSummary = "Applied Settings:\n2 parameters applied:\nspreadMix = 60.00\nspreadWidth = 150.00\n";
} // namespace

TEST (AiGenPopup, OpensOverTheWindowAndLaysOutItsChildren)
{
    PopupHarness p;
    EXPECT_FALSE (p.popup.isVisible());
    p.open();
    EXPECT_TRUE (p.popup.isVisible());
    EXPECT_EQ (p.popup.getBounds(), p.h.getEditor().getLocalBounds());
    EXPECT_FALSE (p.h.child<juce::TextButton> ("aiGenButton").isVisible());
    EXPECT_EQ (p.description().getText(), AiGenPopup::initialText);

    // Bottom to top once open: blocker, picture, description, Generate, close.
    juce::StringArray order;
    for (auto* c : p.popup.getChildren())
        if (c->isVisible())
            order.add (c->getComponentID());
    EXPECT_EQ (order.joinIntoString (","), "aiGenBlocker,aiGenBackground,aiGenDescription,aiGenGenerateButton,aiGenCloseButton");

    // Truncated, not rounded, at s = 0.5.
    p.h.getEditor().setSize (400, 300);
    const std::pair<const char*, juce::Rectangle<int>> bounds[] {
        { "aiGenCloseButton", { 300, 62, 12, 12 } },  { "aiGenDescription", { 87, 90, 225, 75 } },
        { "aiGenGenerateButton", { 170, 172, 60, 15 } }, { "aiGenResultLabel", { 87, 192, 225, 50 } },
        { "aiGenStatusLabel", { 125, 175, 150, 15 } },  { "aiGenBackground", { 0, 0, 400, 300 } },
    };
    for (auto [id, box] : bounds)
        EXPECT_EQ (p.popup.findChildWithID (id)->getBounds(), box) << id;

    p.child<juce::TextButton> ("aiGenCloseButton").onClick();
    EXPECT_FALSE (p.popup.isVisible());
    EXPECT_TRUE (p.h.child<juce::TextButton> ("aiGenButton").isVisible());
}

TEST (AiGenPopup, RefusesEmptyOrUntouchedText)
{
    PopupHarness p;
    p.open();
    auto* draws = p.script ({});
    for (const auto& text : { juce::String (AiGenPopup::initialText), juce::String ("  \n") + AiGenPopup::initialText + "\n ",
                                     juce::String ("   \n\t"), juce::String() })
    {
        p.generateWith (text);
        EXPECT_FALSE (p.popup.isGenerationRunning());
        EXPECT_TRUE (p.result().isVisible());
        EXPECT_EQ (p.result().getText(), "Please enter a description");
        EXPECT_TRUE (p.generate().isEnabled());
    }
    EXPECT_EQ (draws->used, 0u);

    // The same words in lower case are a description; they match nothing.
    p.generateWith (juce::String (AiGenPopup::initialText).toLowerCase());
    ASSERT_TRUE (p.pumpUntil ([&] { return ! p.popup.isGenerationRunning(); }));
    EXPECT_EQ (p.result().getText(), "Applied Settings:\nNo keywords recognized. Parameters unchanged.");
}

TEST (AiGenPopup, GenerationAppliesShowsTheOutcomeAndCloses)
{
    PopupHarness p;
    p.open();
    p.script (wideDraws);
    p.generateWith ("  Wide!  ");
    ASSERT_TRUE (p.pumpUntil ([&] { return ! p.popup.isGenerationRunning(); }));

    EXPECT_EQ (p.status().getText(), "Generation complete!");
    EXPECT_EQ (p.result().getText(), wideSummary);
    EXPECT_TRUE (p.generate().isEnabled());
    EXPECT_EQ (p.generate().getButtonText(), "Generate");
    EXPECT_FLOAT_EQ (p.h.getParameter ("spreadWidth"), 100.0f); // 150 limited by the parameter
    EXPECT_NEAR (p.h.getParameter ("spreadMix"), 60.0f, 0.01f);

    // The popup closes by itself a moment later and the main controls come back.
    ASSERT_TRUE (p.pumpUntil ([&] { return ! p.popup.isVisible(); }));
    EXPECT_TRUE (p.h.child<juce::TextButton> ("aiGenButton").isVisible());
    EXPECT_EQ (p.description().getText(), "  Wide!  "); // kept for the next opening
}

TEST (AiGenPopup, OneGenerationAtATimeAndClosingDoesNotStopIt)
{
    PopupHarness p;
    p.open();
    std::atomic<bool> release { false };
    auto* draws = p.script (wideDraws, &release);
    p.generateWith ("wide");
    ASSERT_TRUE (p.popup.isGenerationRunning());
    EXPECT_FALSE (p.generate().isEnabled());
    EXPECT_EQ (p.generate().getButtonText(), "Generating...");
    EXPECT_EQ (p.status().getText(), "Analyzing your description...");

    // A second request while one runs starts nothing, also with the popup closed.
    p.popup.startGeneration();
    p.child<juce::TextButton> ("aiGenCloseButton").onClick();
    p.popup.startGeneration();
    EXPECT_TRUE (p.h.child<juce::TextButton> ("aiGenButton").isVisible());

    // Reopened meanwhile: Generate still disabled.
    p.open();
    EXPECT_FALSE (p.generate().isEnabled());
    EXPECT_EQ (p.generate().getButtonText(), "Generating...");
    p.child<juce::TextButton> ("aiGenCloseButton").onClick();

    release = true;
    ASSERT_TRUE (p.pumpUntil ([&] { return ! p.popup.isGenerationRunning(); }));
    EXPECT_EQ (draws->used, wideDraws.size()); // exactly one generation drew
    EXPECT_FLOAT_EQ (p.h.getParameter ("spreadWidth"), 100.0f);
    ASSERT_TRUE (p.pumpUntil ([&] { return ! p.popup.isVisible(); }));
    EXPECT_TRUE (p.h.child<juce::TextButton> ("aiGenButton").isVisible());
}

TEST (AiGenPopup, FailuresLeaveGenerateUsable)
{
    PopupHarness p;
    p.open();

    // No thread could be started.
    p.popup.setThreadLauncher ([] (std::function<void()>) -> std::thread { throw std::system_error (std::make_error_code (std::errc::resource_unavailable_try_again)); });
    p.script (wideDraws);
    p.generateWith ("wide");
    EXPECT_FALSE (p.popup.isGenerationRunning());
    EXPECT_TRUE (p.generate().isEnabled());
    EXPECT_EQ (p.generate().getButtonText(), "Generate");
    EXPECT_EQ (p.result().getText(), AiGenPopup::failedToStartText);
    EXPECT_TRUE (p.result().isVisible());
    EXPECT_FALSE (p.status().isVisible());

    // The worker fails half-way (the draws run out): reported, the popup stays open.
    p.popup.setThreadLauncher ([] (std::function<void()> body) { return std::thread (std::move (body)); });
    p.script ({ 0.0f });
    p.generateWith ("wide");
    ASSERT_TRUE (p.pumpUntil ([&] { return ! p.popup.isGenerationRunning(); }));
    EXPECT_EQ (p.result().getText(), AiGenPopup::failedText);
    EXPECT_TRUE (p.generate().isEnabled());
    EXPECT_TRUE (p.popup.isVisible());

    // And the next try works.
    p.script (wideDraws);
    p.generateWith ("wide");
    ASSERT_TRUE (p.pumpUntil ([&] { return ! p.popup.isGenerationRunning(); }));
    EXPECT_EQ (p.result().getText(), wideSummary);
}

TEST (AiGenPopup, WindowClosedDuringGeneration)
{
    // The host closes the window while the worker is still drawing: the popup waits for it,
    // and the completion it posted finds nobody.
    for (int round = 0; round < 3; ++round)
    {
        auto p = std::make_unique<PopupHarness>();
        p->open();
        std::atomic<bool> release { false };
        p->script (wideDraws, &release);
        p->generateWith ("wide");
        ASSERT_TRUE (p->popup.isGenerationRunning());
        std::thread releaser ([&] {
            std::this_thread::sleep_for (std::chrono::milliseconds (20));
            release = true;
        });
        p.reset();
        releaser.join();
        runPendingMessages();
    }
}

TEST (AiGenPopup, RenderIdleGeneratingAndDone)
{
    for (auto [w, hgt] : { std::pair (800, 600), std::pair (1600, 1200) })
    {
        PopupHarness p;
        p.h.getEditor().setSize (w, hgt);
        p.open();
        const auto size = juce::String (w) + "x" + juce::String (hgt);
        p.h.writePng (p.h.render(), "aigen_" + size + "_idle");

        std::atomic<bool> release { false };
        p.script (std::vector<float> (200, 0.5f), &release);
        p.generateWith ("A wide, airy pad");
        p.h.writePng (p.h.render(), "aigen_" + size + "_generating");
        release = true;
        ASSERT_TRUE (p.pumpUntil ([&] { return ! p.popup.isGenerationRunning(); }));
        p.h.writePng (p.h.render(), "aigen_" + size + "_done");
    }
}
