/*
 * Drives a PresetBar built on a real processor, a component shown on the desktop and a
 * PresetManager over a fresh temporary folder. The Bar fixture swaps the bar's hooks for dialogs,
 * replace questions, messages and links for recorders. Each test can then answer a dialog by
 * calling the stored continuation and deliver posted work with runPendingMessages. The checks
 * cover factory presets chosen from the box or stepped through with the arrows, reset, save and
 * load, refused files, the replace question, a cancelled custom load, the main menu, and answers
 * that arrive while the bar is hidden or gone.
 */
#include <gtest/gtest.h>
#include "editor/PresetBar.h"
#include "parameters/ParamIDs.h"
#include "processor/PLTrellionAudioProcessor.h"
#include "processor/PresetManager.h"
#include "MessageLoop.h"

namespace
{
// Owns the whole setup for one test and records everything the bar would otherwise show or open,
// so tests can inspect it and answer it.
struct Bar
{
    // The manager needs the folder and the processor, and the bar needs the manager, so the order
    // of construction here matters.
    Bar()
    {
        folder.createDirectory();
        owner.setSize (800, 600);
        // The bar is put on a visible desktop component because it ignores commands while its
        // owner is hidden, which NothingHappensWhileHiddenOrOnceGone checks.
        owner.addToDesktop (0);
        owner.setVisible (true);
        manager = std::make_unique<PresetManager> (processor, folder);
        bar = std::make_unique<PresetBar> (owner, processor.parameters, *manager);
        bar->addTo (owner);
        // Counts each onParametersReplaced call; the tests show it arrives only once pending
        // messages are run, never during the click itself.
        bar->onParametersReplaced = [this] { ++refreshes; };
        bar->openLink = [this] (const juce::URL& url) { links.add (url.toString (false)); };
        // No dialog is shown: the request is recorded and its continuation kept. Only the latest
        // one is held, so opening a second dialog overwrites the first unless a test has moved it
        // out.
        bar->launchChooser = [this] (juce::FileChooser&, const PresetBar::ChooserRequest& request, PresetBar::ChooserDone done) {
            requests.push_back (request);
            answer = std::move (done);
        };
        // Keeps the path asked about and the reply; a test answers with replaceAnswer (true) to
        // replace the file or false to keep it.
        bar->askToReplace = [this] (const juce::File& existing, PresetBar::ReplaceAnswer reply) {
            questions.add (existing.getFullPathName());
            replaceAnswer = std::move (reply);
        };
        bar->showMessage = [this] (const juce::String& text) { messages.add (text); };
    }

    // The bar is destroyed before its owner leaves the desktop, and the folder is deleted last so
    // no preset files outlive the test.
    ~Bar()
    {
        bar.reset();
        owner.removeFromDesktop();
        folder.deleteRecursively();
    }

    // Plain value in the parameter's own units, read from the atomic the processor uses.
    float value (const juce::String& id) { return processor.parameters.getRawParameterValue (id)->load(); }

    // Converts the plain value to 0..1 and notifies the host, as a user edit through the editor
    // would.
    void set (const juce::String& id, float v)
    {
        auto* p = processor.parameters.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (v));
    }

    // Normalised values of every processor parameter in order, compared as a whole to prove an
    // action changed nothing.
    std::vector<float> allValues()
    {
        std::vector<float> values;
        for (auto* p : processor.getParameters())
            values.push_back (p->getValue());
        return values;
    }

    // The user picks a file (or cancels with an empty one) in the open dialog.
    void choose (const juce::File& file)
    {
        // ASSERT in a void helper returns only from choose, so a test that opened no dialog fails
        // here but keeps running.
        ASSERT_TRUE (answer != nullptr);
        auto done = std::move (answer);
        // A moved-from std::function is left in an unspecified state, so it is emptied explicitly;
        // each continuation therefore runs at most once.
        answer = nullptr;
        done (file);
        // Delivers what the continuation posted, such as the refresh, before the test checks the
        // outcome.
        runPendingMessages();
    }

    juce::String shownName() { return bar->getPresetBox().getText(); }

    // A random 64-bit hex suffix keeps runs from sharing a folder.
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("trellion-preset-bar-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
    // Declared before manager and bar, which refer to it, so it is destroyed after them.
    PLTrellionAudioProcessor processor;
    juce::Component owner;
    std::unique_ptr<PresetManager> manager;
    std::unique_ptr<PresetBar> bar;
    int refreshes = 0;
    juce::StringArray links;
    std::vector<PresetBar::ChooserRequest> requests;
    // Continuation of the dialog opened last; empty when no dialog is waiting.
    PresetBar::ChooserDone answer;
    juce::StringArray questions, messages;
    PresetBar::ReplaceAnswer replaceAnswer;
};
} // namespace

// Item ids are one more than the row: the custom entry is id 1 and factory preset n (1-based) is
// id n + 1. "Default" is shown although it is no item of the list.
TEST (PresetBar, BoxListsLoadCustomThenTheFactoryPresets)
{
    Bar b;
    auto& box = b.bar->getPresetBox();
    ASSERT_EQ (box.getNumItems(), 251);
    EXPECT_EQ (box.getItemText (0), "Load Custom Preset...");
    EXPECT_EQ (box.getItemId (0), 1);
    EXPECT_EQ (box.getItemText (1), "1-Classic Eighths");
    EXPECT_EQ (box.getItemId (1), 2);
    EXPECT_EQ (box.getItemText (250), "250-Layered Pattern");
    EXPECT_EQ (box.getItemId (250), 251);
    EXPECT_EQ (b.shownName(), "Default");
}

// "Default" sits before the first factory preset: Previous from it stays, and Next from the 250th
// returns to it rather than wrapping to the first.
TEST (PresetBar, ArrowsStepThroughTheFactoryListWithoutWrapping)
{
    Bar b;
    b.bar->getPreviousButton().onClick(); // from "Default": stays
    EXPECT_EQ (b.shownName(), "Default");

    b.bar->getNextButton().onClick();
    EXPECT_EQ (b.shownName(), "1-Classic Eighths");
    // currentPresetIndex holds the zero-based factory index, so "1-Classic Eighths" is 0.
    EXPECT_EQ (b.value ("currentPresetIndex"), 0.0f);
    runPendingMessages();
    EXPECT_EQ (b.refreshes, 1);

    b.bar->getPreviousButton().onClick();
    EXPECT_EQ (b.shownName(), "Default");

    // Loading through the manager does not update the box by itself, hence the explicit
    // refreshPresetName.
    b.manager->loadFactoryPreset (249);
    b.bar->refreshPresetName();
    EXPECT_EQ (b.shownName(), "250-Layered Pattern");
    const auto before = b.allValues();
    const int refreshesBefore = b.refreshes;
    b.bar->getNextButton().onClick();
    runPendingMessages();
    EXPECT_EQ (b.shownName(), "Default");
    // Stepping from the last preset to "Default" loads nothing: values and refresh count are
    // unchanged.
    EXPECT_EQ (b.allValues(), before);
    EXPECT_EQ (b.refreshes, refreshesBefore);

    b.bar->getNextButton().onClick();
    EXPECT_EQ (b.shownName(), "1-Classic Eighths");
}

TEST (PresetBar, ChoosingAFactoryNameLoadsItAndRefreshesLater)
{
    Bar b;
    // Id firstFactoryPresetId + 5 selects zero-based factory index 5; the load happens at once but
    // the refresh is deferred.
    b.bar->getPresetBox().setSelectedId (PresetBar::firstFactoryPresetId + 5, juce::sendNotificationSync);
    EXPECT_EQ (b.shownName(), b.manager->getFactoryPresetNames()[5]);
    EXPECT_EQ (b.value ("currentPresetIndex"), 5.0f);
    EXPECT_EQ (b.refreshes, 0);
    runPendingMessages();
    EXPECT_EQ (b.refreshes, 1);
}

TEST (PresetBar, ResetGivesEveryDefaultPageOneAndDefault)
{
    Bar b;
    b.bar->getPresetBox().setSelectedId (PresetBar::firstFactoryPresetId + 9, juce::sendNotificationSync);
    b.set (ParamIDs::pageNum, 5.0f);
    b.set (ParamIDs::gateThreshold, -12.0f);
    b.set (ParamIDs::stutterSync, 0.0f);
    runPendingMessages();

    // Handled directly, as if picked from the main menu.
    b.bar->handleMainMenuResult (PresetBar::resetItem);
    for (auto* p : b.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
        {
            EXPECT_EQ (ranged->getValue(), ranged->getDefaultValue()) << ranged->getParameterID();
        }
    EXPECT_EQ (b.value (ParamIDs::pageNum), 1.0f);
    // -1 marks no factory preset loaded, although Next below still steps on from index 9.
    EXPECT_EQ (b.value ("currentPresetIndex"), -1.0f);

    const int refreshesBefore = b.refreshes;
    runPendingMessages();
    EXPECT_EQ (b.refreshes, refreshesBefore + 1);
    EXPECT_EQ (b.shownName(), "Default");
    EXPECT_EQ (b.manager->getCurrentPresetName(), "Default");

    b.bar->getNextButton().onClick(); // goes on from the preset loaded before the reset
    EXPECT_EQ (b.shownName(), b.manager->getFactoryPresetNames()[10]);
}

// Saving appends .trlp to a name typed without it, and the next load dialog opens in the folder
// last saved into.
TEST (PresetBar, SaveThenLoadThroughTheDialogs)
{
    Bar b;
    const auto kits = b.folder.getChildFile ("kits");
    kits.createDirectory();

    b.set (ParamIDs::gateThreshold, -12.0f);
    b.bar->handleMainMenuResult (PresetBar::savePresetItem);
    ASSERT_EQ (b.requests.size(), 1u);
    EXPECT_EQ (b.requests[0].title, "Save Preset");
    EXPECT_EQ (b.requests[0].startFolder, b.manager->getPresetFolder());
    EXPECT_EQ (b.requests[0].patterns, "*.trlp");
    EXPECT_NE (b.requests[0].flags & juce::FileBrowserComponent::saveMode, 0);
    EXPECT_NE (b.requests[0].flags & juce::FileBrowserComponent::warnAboutOverwriting, 0);
    EXPECT_NE (b.bar->getOpenChooser(), nullptr);

    b.choose (kits.getChildFile ("My Kit"));
    EXPECT_TRUE (kits.getChildFile ("My Kit.trlp").existsAsFile());
    EXPECT_EQ (b.shownName(), "My Kit");
    EXPECT_EQ (b.bar->getOpenChooser(), nullptr);

    b.set (ParamIDs::gateThreshold, -40.0f);
    b.bar->handleMainMenuResult (PresetBar::loadPresetItem);
    ASSERT_EQ (b.requests.size(), 2u);
    EXPECT_EQ (b.requests[1].title, "Load Preset");
    // Follows the folder of the last save rather than the manager's preset folder.
    EXPECT_EQ (b.requests[1].startFolder, kits);
    EXPECT_NE (b.requests[1].flags & juce::FileBrowserComponent::openMode, 0);

    const int refreshesBefore = b.refreshes;
    b.choose (kits.getChildFile ("My Kit.trlp"));
    EXPECT_FLOAT_EQ (b.value (ParamIDs::gateThreshold), -12.0f);
    EXPECT_EQ (b.shownName(), "My Kit");
    EXPECT_EQ (b.refreshes, refreshesBefore + 1);
}

// Every refused file leaves the threshold at -33, the name at "Default" and the refresh count
// alone, and gives exactly one message naming the file and the reason.
TEST (PresetBar, RefusedLoadsChangeNothing)
{
    Bar b;
    const auto valid = b.manager->getCurrentState().createXml()->toString();
    const struct { const char* name; const char* content; bool folder; const char* reason; } cases[] = {
        { "Valid.xml", nullptr, false, "not a preset" },            // right content, wrong extension
        { "Broken.trlp", "<PARAMETERS><PARAM", false, "not a preset" },
        { "Other.trlp", "<PRESET><PARAM id=\"gateThreshold\" value=\"-5\"/></PRESET>", false, "not a preset" },
        { "Empty.trlp", "", false, "not a preset" },
        { "Folder.trlp", nullptr, true, "unreadable" },
        { "Missing.trlp", nullptr, false, "unreadable" },
        { "Huge.trlp", nullptr, false, "too large" },            // a valid document beyond the size cap
    };
    b.set (ParamIDs::gateThreshold, -33.0f);
    for (const auto& c : cases)
    {
        const auto file = b.folder.getChildFile (c.name);
        if (c.folder)
            file.createDirectory();
        else if (c.content != nullptr)
            file.replaceWithText (c.content);
        else if (juce::String (c.name) == "Valid.xml")
            file.replaceWithText (valid.replace ("\"-33.0\"", "\"-5.0\""));
        else if (juce::String (c.name) == "Huge.trlp")
            file.replaceWithText (valid.replace ("<PARAMETERS>", "<PARAMETERS><!--" + juce::String::repeatedString ("x", 1 << 20) + "-->"));

        b.bar->openLoadPresetChooser();
        // Cleared per case so only this case's message is compared.
        b.messages.clear();
        const int refreshesBefore = b.refreshes;
        b.choose (file);
        EXPECT_FLOAT_EQ (b.value (ParamIDs::gateThreshold), -33.0f) << c.name;
        EXPECT_EQ (b.shownName(), "Default") << c.name;
        EXPECT_EQ (b.manager->getCurrentPresetName(), "Default") << c.name;
        EXPECT_EQ (b.refreshes, refreshesBefore) << c.name;
        // The window says which file and why.
        EXPECT_EQ (b.messages, juce::StringArray ("Could not load \"" + juce::String (c.name) + "\": " + c.reason));
    }
}

// Typing the name of an existing preset without its extension: the dialog only asked about the
// name as typed, so the bar asks about the file that is really replaced.
TEST (PresetBar, SavingTwiceUnderTheSameTypedNameAsksThenReplaces)
{
    Bar b;
    const auto typed = b.folder.getChildFile ("My Kit");
    const auto written = b.folder.getChildFile ("My Kit.trlp");
    auto save = [&b] (const juce::File& chosen) {
        b.bar->openSavePresetChooser();
        b.choose (chosen);
    };
    auto savedThreshold = [&written] {
        auto xml = juce::parseXML (written);
        for (auto* param : xml->getChildIterator())
            if (param->getStringAttribute ("id") == ParamIDs::gateThreshold)
                return (float) param->getDoubleAttribute ("value");
        return 0.0f;
    };

    b.set (ParamIDs::gateThreshold, -12.0f);
    // With no file there yet the bar asks nothing.
    save (typed); // nothing there yet: no question
    EXPECT_TRUE (b.questions.isEmpty());
    EXPECT_FLOAT_EQ (savedThreshold(), -12.0f);
    EXPECT_EQ (b.shownName(), "My Kit");

    // The second save under the same typed name asks about "My Kit.trlp", then replaces it.
    b.set (ParamIDs::gateThreshold, -20.0f);
    save (typed);
    ASSERT_EQ (b.questions, juce::StringArray (written.getFullPathName()));
    // The old contents stay until the user replies.
    EXPECT_FLOAT_EQ (savedThreshold(), -12.0f); // nothing written before the answer
    b.replaceAnswer (true);
    runPendingMessages();
    EXPECT_FLOAT_EQ (savedThreshold(), -20.0f);
    EXPECT_EQ (b.shownName(), "My Kit");
    EXPECT_TRUE (b.messages.isEmpty());

    // Picking the file itself: the dialog asked already.
    b.set (ParamIDs::gateThreshold, -25.0f);
    // Choosing the .trlp file itself adds no question, since the save dialog's own overwrite
    // warning covered it.
    save (written);
    EXPECT_EQ (b.questions.size(), 1);
    EXPECT_FLOAT_EQ (savedThreshold(), -25.0f);

    // Declined: the file stays, the box keeps the preset it showed, and the user is told.
    b.manager->loadFactoryPreset (4);
    b.bar->refreshPresetName();
    b.set (ParamIDs::gateThreshold, -30.0f);
    save (typed);
    ASSERT_EQ (b.questions.size(), 2);
    b.replaceAnswer (false);
    runPendingMessages();
    EXPECT_FLOAT_EQ (savedThreshold(), -25.0f);
    EXPECT_EQ (b.shownName(), b.manager->getFactoryPresetNames()[4]);
    EXPECT_EQ (b.messages, juce::StringArray ("Not saved: \"My Kit.trlp\" was kept"));

    // An answer that arrives once the bar is gone does nothing.
    save (typed);
    ASSERT_EQ (b.questions.size(), 3);
    // The reply is taken out before the bar is destroyed and given afterwards; the file must keep
    // -25.
    auto late = std::move (b.replaceAnswer);
    b.bar.reset();
    late (true);
    runPendingMessages();
    EXPECT_FLOAT_EQ (savedThreshold(), -25.0f);
}

// The subfolder "missing" does not exist, so the write fails; the bar reports it, keeps the old
// name and creates no folder.
TEST (PresetBar, FailedSaveSaysSoAndKeepsTheName)
{
    Bar b;
    b.bar->openSavePresetChooser();
    b.choose (b.folder.getChildFile ("missing").getChildFile ("Lost"));
    EXPECT_EQ (b.shownName(), "Default");
    EXPECT_EQ (b.messages, juce::StringArray ("Could not save \"Lost.trlp\": could not write"));
    EXPECT_FALSE (b.folder.getChildFile ("missing").exists());
}

TEST (PresetBar, CancelledCustomLoadShowsThePresetAgain)
{
    Bar b;
    auto& box = b.bar->getPresetBox();
    const auto before = b.allValues();
    box.setSelectedId (PresetBar::loadCustomPresetId, juce::sendNotificationSync);
    ASSERT_EQ (b.requests.size(), 1u);
    // An empty File is how the dialog reports a cancel.
    b.choose (juce::File());
    EXPECT_EQ (b.allValues(), before);
    EXPECT_EQ (b.shownName(), "Default");
    // The selection leaves the custom entry, which is why choosing it again opens a second dialog.
    EXPECT_NE (box.getSelectedId(), PresetBar::loadCustomPresetId);

    box.setSelectedId (PresetBar::loadCustomPresetId, juce::sendNotificationSync); // can be chosen again
    EXPECT_EQ (b.requests.size(), 2u);
}

TEST (PresetBar, MainMenuItemsAndLinks)
{
    Bar b;
    const auto menu = b.bar->buildMainMenu();
    juce::StringArray texts;
    std::vector<int> ids;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        texts.add (item.isSeparator ? juce::String ("-") : item.text);
        ids.push_back (item.itemID);
        EXPECT_TRUE (item.isEnabled);
        EXPECT_FALSE (item.isTicked);
    }
    EXPECT_EQ (texts.joinIntoString ("|"), "Reset|-|Save Preset|Load Preset|-|Manual|Help");
    // Separators report id 0; the five items are numbered 1 to 5 in menu order.
    EXPECT_EQ (ids, (std::vector<int> { 1, 0, 2, 3, 0, 4, 5 }));

    const auto before = b.allValues();
    b.bar->handleMainMenuResult (PresetBar::manualItem);
    b.bar->handleMainMenuResult (PresetBar::helpItem);
    // 0 is the result of a dismissed menu and must do nothing.
    b.bar->handleMainMenuResult (0);
    // Links are recorded in the order handled, and opening them changes no parameter.
    EXPECT_EQ (b.links, juce::StringArray (PresetBar::manualPage().toString (false), PresetBar::helpPage().toString (false)));
    EXPECT_EQ (b.allValues(), before);
}

TEST (PresetBar, NothingHappensWhileHiddenOrOnceGone)
{
    Bar b;
    b.set (ParamIDs::gateThreshold, -12.0f);
    b.owner.setVisible (false);
    // Ignored because the owner is hidden, so the threshold keeps -12.
    b.bar->handleMainMenuResult (PresetBar::resetItem);
    EXPECT_FLOAT_EQ (b.value (ParamIDs::gateThreshold), -12.0f);
    b.owner.setVisible (true);

    // A dialog answered after the bar is gone, and a continuation already posted when it goes.
    b.bar->openLoadPresetChooser();
    // The load dialog's continuation is set aside; the save dialog then replaces it in b.answer.
    auto lateAnswer = std::move (b.answer);
    b.bar->openSavePresetChooser();
    // Answered while the bar still exists but without running messages, so its continuation is
    // still pending when the bar goes.
    b.answer (b.folder.getChildFile ("Late"));
    b.bar.reset();
    lateAnswer (b.folder.getChildFile ("Late.trlp"));
    runPendingMessages();
    // Neither the posted save nor the late load may write or read anything once the bar is
    // destroyed.
    EXPECT_FALSE (b.folder.getChildFile ("Late.trlp").exists());
}
