#include <chrono>
#include <thread>
#include <gtest/gtest.h>
#include "EditorHarness.h"
#include "MessageLoop.h"
#include "ParameterSnapshot.h"
#include "ScriptedDraws.h"
#include "editor/DesignScale.h"
#include "editor/FxModulePopup.h"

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

bool isInk (juce::Colour c) { return c.getBrightness() < 0.6f; }
bool isWhite (juce::Colour c) { return c.getRed() > 235 && c.getGreen() > 235 && c.getBlue() > 235; }

int countInk (const juce::Image& image, juce::Rectangle<int> area)
{
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += isInk (image.getPixelAt (x, y)) ? 1 : 0;
    return n;
}

// The controls a popup hides, the overlay aside (the window's timer shows it again at once,
// beneath the popup).
const char* const mainControlIds[] { "aiGenButton", "freezeButton", "gearButton0", "slotKnob0", "slotMixKnob2", "inputSlider",
                                     "pageButton1", "menuButton", "presetBox", "stutterSyncButton", "inputMeter0" };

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

// In a window that is not 4:3 the picture is centred: the children move with it, so the close
// button lies over the drawn close mark and the text box on the panel.
TEST (AiGenPopup, CloseMarkAndPanelAtEveryWindowShape)
{
    struct Case
    {
        int width, height;
        juce::Rectangle<int> close, description, generate;
    };
    const Case cases[] {
        { 1000, 600, { 700, 125, 25, 25 }, { 275, 180, 450, 150 }, { 440, 345, 120, 30 } },
        { 900, 600, { 650, 125, 25, 25 }, { 225, 180, 450, 150 }, { 390, 345, 120, 30 } },
        { 800, 700, { 600, 175, 25, 25 }, { 175, 230, 450, 150 }, { 340, 395, 120, 30 } },
        { 1600, 900, { 1100, 187, 37, 37 }, { 462, 270, 675, 225 }, { 710, 517, 180, 45 } },
    };
    for (const auto& c : cases)
    {
        const auto size = juce::String (c.width) + "x" + juce::String (c.height);
        SCOPED_TRACE (size);
        PopupHarness p;
        p.h.getEditor().setSize (c.width, c.height);
        p.open();
        auto& close = p.child<juce::TextButton> ("aiGenCloseButton");
        EXPECT_EQ (close.getBounds(), c.close);
        EXPECT_EQ (p.description().getBounds(), c.description);
        EXPECT_EQ (p.generate().getBounds(), c.generate);

        const auto image = p.h.render();

        // A click at the centre of the drawn mark reaches the close button.
        const DesignScale design (c.width, c.height);
        const auto area = design.getDesignArea();
        const auto s = design.getScale();
        const juce::Point<int> mark ((int) ((float) area.getX() + 612.5f * s), (int) ((float) area.getY() + 137.5f * s));
        EXPECT_EQ (p.popup.getComponentAt (mark), &close); // the popup covers the window from its origin
        EXPECT_GT (countInk (image, close.getBounds()), close.getWidth());

        // The text box and the button lie on the white panel.
        const auto box = p.description().getBounds();
        EXPECT_TRUE (isWhite (image.getPixelAt (box.getX() - 3, box.getCentreY())));
        EXPECT_TRUE (isWhite (image.getPixelAt (box.getRight() + 3, box.getCentreY())));
        EXPECT_TRUE (isWhite (image.getPixelAt (box.getCentreX(), box.getBottom() + 3)));
        const auto button = p.generate().getBounds();
        EXPECT_TRUE (isWhite (image.getPixelAt (button.getX() - 3, button.getCentreY())));

        close.onClick();
        EXPECT_FALSE (p.popup.isVisible());
        EXPECT_TRUE (p.h.child<juce::TextButton> ("aiGenButton").isVisible());
    }
}

TEST (AiGenPopup, DescriptionHoldsAtMost2000Characters)
{
    PopupHarness p;
    p.open();
    auto& box = p.description();
    box.selectAll();
    box.insertTextAtCaret (juce::String::repeatedString ("slow ", 40000)); // a pasted text
    EXPECT_EQ (box.getTotalNumChars(), AiGenPopup::maxDescriptionLength);
    box.moveCaretToEnd();
    box.insertTextAtCaret ("x");
    EXPECT_EQ (box.getTotalNumChars(), AiGenPopup::maxDescriptionLength);
    EXPECT_TRUE (box.getText().endsWith ("slow "));
}

// The host closes the window while a long keyword search runs: the search stops at its next
// look at the call-off instead of running to its end, and nothing is applied.
TEST (AiGenPopup, ClosingTheWindowMidGenerationReturnsAtOnceAndSetsNothing)
{
    // Outlives the popup, whose generator calls the hook below.
    std::atomic<size_t> searches { 0 };
    PopupHarness p;
    p.open();
    // More than the box takes, as a paste was before it had a bound: searched whole, such a
    // description takes seconds.
    p.description().setText (juce::String::repeatedString ("dark dusty tape echo, slow and wide. ", 3000), juce::dontSendNotification);
    size_t keywords = 0;
    for (const auto& rule : p.popup.getGenerator().getRules())
        keywords += (size_t) rule.keywords.size();
    ASSERT_GT (keywords, 2u);

    // The first search is held until the window is being closed, so the close always lands in
    // the middle of the search. Bounded, so that a close that never calls the generation off
    // shows below as a whole search instead of hanging.
    p.popup.getGenerator().setSearchHook ([&searches] (const std::atomic<bool>& cancelled) {
        if (searches++ == 0)
            for (int i = 0; i < 5000 && ! cancelled.load(); ++i)
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
    });
    const auto before = snapshotParameters (p.h.getProcessor());
    p.generate().onClick();
    ASSERT_TRUE (p.popup.isGenerationRunning());
    ASSERT_TRUE (p.pumpUntil ([&] { return searches.load() > 0; }));

    p.h.closeWindow();
    // The search under way when the window closed was the last one: the close did not wait
    // for the others.
    EXPECT_EQ (searches.load(), 1u) << "of " << keywords << " keyword searches";
    runPendingMessages();
    EXPECT_EQ (snapshotParameters (p.h.getProcessor()), before);
}

// A generation that ends after its popup was closed and the module popup opened leaves the
// main controls hidden beneath the module popup; they come back when that closes.
TEST (AiGenPopup, CompletionKeepsTheControlsHiddenUnderTheModulePopup)
{
    PopupHarness p;
    p.open();
    std::atomic<bool> release { false };
    p.script (wideDraws, &release);
    p.generateWith ("wide");
    p.child<juce::TextButton> ("aiGenCloseButton").onClick();
    p.h.child<juce::TextButton> ("gearButton0").onClick();
    auto& modulePopup = p.h.child<FxModulePopup> ("fxModulePopup");
    ASSERT_TRUE (modulePopup.isVisible());

    release = true;
    ASSERT_TRUE (p.pumpUntil ([&] { return ! p.popup.isGenerationRunning(); }));
    EXPECT_FLOAT_EQ (p.h.getParameter ("spreadWidth"), 100.0f);
    ASSERT_TRUE (p.pumpUntil ([&] { return ! p.status().isVisible(); })); // the delayed close has run
    EXPECT_TRUE (modulePopup.isVisible());
    for (auto* id : mainControlIds)
        EXPECT_FALSE (p.h.child<juce::Component> (id).isVisible()) << id;

    modulePopup.getCloseButton().onClick();
    for (auto* id : mainControlIds)
        EXPECT_TRUE (p.h.child<juce::Component> (id).isVisible()) << id;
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
    for (auto [w, hgt] : { std::pair (800, 600), std::pair (1600, 1200), std::pair (1000, 600), std::pair (800, 700), std::pair (1600, 900) })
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
