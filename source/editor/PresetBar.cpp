/*
 * Builds the preset bar's five controls and routes their clicks to the preset manager, the main
 * menu and the file dialogs. Every asynchronous answer (a menu choice, a dialog result or the
 * replace question) first checks a SafePointer to presetBox, which turns null when the bar is
 * destroyed. It then runs its handling through post at a later turn of the message loop, where
 * most handlers also return unless the editor is showing. Actions that change parameters end in
 * onParametersReplaced. The box's text is always set without notification, so it never feeds back
 * into onPresetComboChanged.
 */
#include "PresetBar.h"
#include "../processor/PresetManager.h"

namespace
{
// Passed as the standard item height of the main menu.
constexpr int menuItemHeight = 25;
const juce::String presetPattern { "*.trlp" };
} // namespace

PresetBar::PresetBar (juce::Component& e, juce::AudioProcessorValueTreeState& p, PresetManager& manager)
    : editor (e), parameters (p), presetManager (manager)
{
    // The default launcher opens the dialog asynchronously and moves done into its callback, which
    // forwards the chooser's result.
    launchChooser = [] (juce::FileChooser& fileChooser, const ChooserRequest& request, ChooserDone done) {
        fileChooser.launchAsync (request.flags, [done = std::move (done)] (const juce::FileChooser& fc) { done (fc.getResult()); });
    };
    // "Replace" is the first button added and is reported as 1. Any other result counts as keeping
    // the file.
    askToReplace = [this] (const juce::File& existing, ReplaceAnswer answer) {
        const auto options = juce::MessageBoxOptions()
                                 .withIconType (juce::MessageBoxIconType::QuestionIcon)
                                 .withTitle ("Save Preset")
                                 .withMessage ("\"" + existing.getFileName() + "\" already exists. Do you want to replace it?")
                                 .withButton ("Replace")
                                 .withButton ("Cancel")
                                 .withAssociatedComponent (&editor);
        juce::AlertWindow::showAsync (options, [answer = std::move (answer)] (int button) { answer (button == 1); });
    };

    menuButton.setComponentID ("menuButton");
    savePresetButton.setComponentID ("savePresetButton");
    presetBox.setComponentID ("presetBox");
    previousPresetButton.setComponentID ("previousPresetButton");
    nextPresetButton.setComponentID ("nextPresetButton");

    // Each button gets the same cursor and toggle setting, and its own action from this table.
    const std::pair<juce::TextButton*, std::function<void()>> buttons[] = {
        { &menuButton, [this] { showMainMenu(); } },
        { &savePresetButton, [this] { openSavePresetChooser(); } },
        { &previousPresetButton, [this] { onPreviousPresetClicked(); } },
        { &nextPresetButton, [this] { onNextPresetClicked(); } },
    };
    for (const auto& [button, action] : buttons)
    {
        button->setClickingTogglesState (false);
        button->setMouseCursor (juce::MouseCursor::PointingHandCursor);
        button->onClick = action;
    }

    presetBox.clear (juce::dontSendNotification);
    // Item IDs: 1 is "Load Custom Preset...", and the factory names follow from ID 2 in list
    // order. So ID 5, for example, maps to factory index 3 in onPresetComboChanged.
    presetBox.addItem ("Load Custom Preset...", loadCustomPresetId);
    presetBox.addSeparator();
    juce::StringArray names = presetManager.getFactoryPresetNames();
    names.removeEmptyStrings();
    presetBox.addItemList (names, firstFactoryPresetId);
    presetBox.onChange = [this] { onPresetComboChanged(); };
    refreshPresetName();
}

PresetBar::~PresetBar()
{
    // The dialog is destroyed first, so it is closed while the bar's members still exist.
    chooser.reset();
    clearLookAndFeels();
}

void PresetBar::addTo (juce::Component& parent)
{
    parent.addAndMakeVisible (menuButton);
    parent.addAndMakeVisible (savePresetButton);
    parent.addAndMakeVisible (presetBox);
    parent.addAndMakeVisible (previousPresetButton);
    parent.addAndMakeVisible (nextPresetButton);
}

void PresetBar::setLookAndFeels (juce::LookAndFeel* burgerMenu, juce::LookAndFeel* presetSave,
                                 juce::LookAndFeel* presetDropdown, juce::LookAndFeel* presetNav)
{
    menuButton.setLookAndFeel (burgerMenu);
    savePresetButton.setLookAndFeel (presetSave);
    presetBox.setLookAndFeel (presetDropdown);
    previousPresetButton.setLookAndFeel (presetNav);
    nextPresetButton.setLookAndFeel (presetNav);
    // Stored for the popup menu, which showMainMenu rebuilds on each click with the dropdown's
    // look.
    menuLookAndFeel = presetDropdown;
}

void PresetBar::clearLookAndFeels()
{
    setLookAndFeels (nullptr, nullptr, nullptr, nullptr);
}

void PresetBar::setAllVisible (bool shouldBeVisible)
{
    for (juce::Component* c : { (juce::Component*) &menuButton, (juce::Component*) &savePresetButton,
                                (juce::Component*) &presetBox, (juce::Component*) &previousPresetButton,
                                (juce::Component*) &nextPresetButton })
        c->setVisible (shouldBeVisible);
}

void PresetBar::refreshPresetName()
{
    // Without dontSendNotification, setting the text could fire onChange and load a preset again.
    presetBox.setText (presetManager.getCurrentPresetName(), juce::dontSendNotification);
}

bool PresetBar::isEditorShowing() const
{
    return editor.isShowing();
}

void PresetBar::post (std::function<void()> work)
{
    // presetBox is a member of the bar, so this pointer turns null once the bar is destroyed, and
    // the work, which may capture this, is then skipped.
    juce::MessageManager::callAsync ([alive = juce::Component::SafePointer<juce::Component> (&presetBox),
                                      work = std::move (work)] {
        if (alive != nullptr)
            work();
    });
}

//==============================================================================
juce::PopupMenu PresetBar::buildMainMenu() const
{
    juce::PopupMenu menu;
    menu.addItem (resetItem, "Reset");
    menu.addSeparator();
    menu.addItem (savePresetItem, "Save Preset");
    menu.addItem (loadPresetItem, "Load Preset");
    menu.addSeparator();
    menu.addItem (manualItem, "Manual");
    menu.addItem (helpItem, "Help");
    return menu;
}

void PresetBar::showMainMenu()
{
    auto menu = buildMainMenu();
    menu.setLookAndFeel (menuLookAndFeel);
    const auto options = juce::PopupMenu::Options().withTargetComponent (&menuButton).withStandardItemHeight (menuItemHeight);
    // The menu's callback checks that the bar is alive, and the handling then goes through post,
    // which checks again at that later turn.
    menu.showMenuAsync (options, [alive = juce::Component::SafePointer<juce::Component> (&presetBox), this] (int itemId) {
        if (alive != nullptr)
            post ([this, itemId] { handleMainMenuResult (itemId); });
    });
}

void PresetBar::handleMainMenuResult (int itemId)
{
    // A result that arrives after the window was hidden does nothing.
    if (! isEditorShowing())
        return;

    switch (itemId)
    {
        case resetItem:      resetAllParameters(); break;
        case savePresetItem: openSavePresetChooser(); break;
        case loadPresetItem: openLoadPresetChooser(); break;
        // If openLink has been cleared, the Manual and Help items do nothing.
        case manualItem:     if (openLink) openLink (manualPage()); break;
        case helpItem:       if (openLink) openLink (helpPage()); break;
        default: break;
    }
}

juce::URL PresetBar::manualPage() { return juce::URL (TRELLION_MANUAL_URL); }
juce::URL PresetBar::helpPage() { return juce::URL (TRELLION_HELP_URL); }

//==============================================================================
void PresetBar::onPresetComboChanged()
{
    // Selected IDs below firstFactoryPresetId other than 1, such as 0 for no item, fall through
    // and do nothing.
    const int id = presetBox.getSelectedId();
    if (id == loadCustomPresetId)
    {
        openLoadPresetChooser();
    }
    else if (id >= firstFactoryPresetId)
    {
        presetManager.loadFactoryPreset (id - firstFactoryPresetId);
        refreshPresetName();
        // false: the refresh runs even while the editor is not showing.
        postRefreshAfterPresetChange (false);
    }
}

void PresetBar::onPreviousPresetClicked()
{
    const int before = presetManager.getCurrentPresetIndex();
    presetManager.selectPreviousPreset();
    refreshPresetName();
    // A refresh is posted only when the manager reports a valid index that differs from the one
    // before the step.
    if (presetManager.getCurrentPresetIndex() >= 0 && presetManager.getCurrentPresetIndex() != before)
        postRefreshAfterPresetChange (false);
}

void PresetBar::onNextPresetClicked()
{
    const int before = presetManager.getCurrentPresetIndex();
    presetManager.selectNextPreset();
    refreshPresetName();
    if (presetManager.getCurrentPresetIndex() >= 0 && presetManager.getCurrentPresetIndex() != before)
        postRefreshAfterPresetChange (false);
}

// onlyWhileShowing is true only for file loads, whose result may arrive after the window was
// hidden.
void PresetBar::postRefreshAfterPresetChange (bool onlyWhileShowing)
{
    post ([this, onlyWhileShowing] {
        if (onlyWhileShowing && ! isEditorShowing())
            return;
        if (onParametersReplaced)
            onParametersReplaced();
    });
}

//==============================================================================
PresetBar::ChooserRequest PresetBar::makeChooserRequest (bool forSaving) const
{
    using Browser = juce::FileBrowserComponent;
    // warnAboutOverwriting lets the dialog ask about a name as typed. savePresetChosen covers the
    // case it cannot see.
    if (forSaving)
        return { "Save Preset", presetManager.getPresetFolder(), presetPattern,
                 Browser::saveMode | Browser::canSelectFiles | Browser::warnAboutOverwriting };
    return { "Load Preset", presetManager.getPresetFolder(), presetPattern, Browser::openMode | Browser::canSelectFiles };
}

void PresetBar::openLoadPresetChooser() { openChooser (false); }
void PresetBar::openSavePresetChooser() { openChooser (true); }

void PresetBar::openChooser (bool forSaving)
{
    const auto request = makeChooserRequest (forSaving);
    // Assigning a new chooser destroys any earlier one still open. The final argument asks for the
    // native dialog.
    chooser = std::make_unique<juce::FileChooser> (request.title, request.startFolder, request.patterns, true);
    // Kept so that the callback can tell whether chooser still holds this dialog when the result
    // arrives.
    auto* thisChooser = chooser.get();

    launchChooser (*chooser, request, [this, forSaving, thisChooser,
                                       alive = juce::Component::SafePointer<juce::Component> (&presetBox)] (const juce::File& chosen) {
        if (alive == nullptr)
            return;
        post ([this, forSaving, thisChooser, chosen] {
            // A dialog opened in the meantime is left alone.
            if (chooser.get() == thisChooser)
                chooser.reset();
            if (forSaving)
                savePresetChosen (chosen);
            else
                loadPresetChosen (chosen);
        });
    });
}

void PresetBar::loadPresetChosen (const juce::File& file)
{
    if (! isEditorShowing())
        return;

    // The manager refuses anything that is not a readable preset document of sane size.
    const bool chosen = file != juce::File();
    // An empty File means the dialog was cancelled: nothing is loaded and no message is shown.
    const auto problem = chosen ? presetManager.loadPresetFromFile (file) : ParameterDocument::Problem::none;
    if (problem != ParameterDocument::Problem::none)
        tell ("Could not load \"" + file.getFileName() + "\": " + ParameterDocument::describe (problem));

    // Also after a cancel: the box shows the preset again, so "Load Custom Preset..." can be
    // chosen once more.
    refreshPresetName();
    // Only a load that really happened triggers the refresh, and only if the editor still shows
    // when the refresh runs.
    if (chosen && problem == ParameterDocument::Problem::none)
        postRefreshAfterPresetChange (true);
}

void PresetBar::savePresetChosen (const juce::File& file)
{
    // An empty File means the save dialog was cancelled.
    if (! isEditorShowing() || file == juce::File())
        return;

    // The dialog asked about replacing the name as typed. When the saved file gets an extension
    // that name lacked, it could not have asked about the file that is really replaced.
    const auto target = PresetManager::presetFileFor (file);
    // If the file written is the one the dialog named, or nothing exists there yet, there is no
    // need to ask.
    if (target == file || ! target.exists())
    {
        writePreset (target);
        return;
    }

    auto answered = [this, target] (bool replace) {
        if (! isEditorShowing())
            return;
        if (replace)
            writePreset (target);
        else
            tell ("Not saved: \"" + target.getFileName() + "\" was kept");
    };
    // With no asker set, the existing file is kept and the user is told so.
    if (askToReplace == nullptr)
    {
        answered (false);
        return;
    }
    // The answer is dropped if the bar is gone. Otherwise it is posted, and answered checks again
    // that the editor is showing.
    askToReplace (target, [this, answered, alive = juce::Component::SafePointer<juce::Component> (&presetBox)] (bool replace) {
        if (alive != nullptr)
            post ([answered, replace] { answered (replace); });
    });
}

void PresetBar::writePreset (const juce::File& target)
{
    // The box names a preset only once its file is written.
    if (! presetManager.savePresetToFile (target))
        tell ("Could not save \"" + target.getFileName() + "\": " + ParameterDocument::describe (ParameterDocument::Problem::couldNotWrite));
    // The box is refreshed whether the save succeeded or failed.
    refreshPresetName();
}

void PresetBar::tell (const juce::String& message)
{
    if (showMessage != nullptr)
        showMessage (message);
}

//==============================================================================
void PresetBar::resetAllParameters()
{
    if (! isEditorShowing())
        return;

    // Only ranged parameters that the tree state also knows by ID are reset, each to its default
    // normalised value.
    for (auto* parameter : parameters.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (auto* target = parameters.getParameter (ranged->getParameterID()))
                target->setValueNotifyingHost (ranged->getDefaultValue());

    // The refresh waits for a later turn, after the parameter changes above have been made.
    post ([this] { refreshAfterReset(); });
}

void PresetBar::refreshAfterReset()
{
    if (! isEditorShowing())
        return;

    if (onParametersReplaced)
        onParametersReplaced();
    // The name is set after onParametersReplaced, so the box ends up showing "Default".
    presetManager.setCurrentPresetName ("Default");
    presetBox.setText ("Default", juce::dontSendNotification);
}
