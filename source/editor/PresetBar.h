#pragma once

#include <functional>
#include <memory>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

class PresetManager;

// The preset bar at the top of the window (menu, save, preset box, previous, next) and the main
// menu with its file dialogs, all driven through the editor's preset manager.
//
// Menu results, dialog results and the refreshes after a preset change run at a later turn of
// the message loop. Each is guarded so that it does nothing once the bar (and so its editor) is
// gone, and acts only while the editor is showing. The dialog belongs to the bar: closing the
// window cancels it.
class PresetBar
{
public:
    enum MenuItem { resetItem = 1, savePresetItem, loadPresetItem, manualItem, helpItem };
    static constexpr int loadCustomPresetId = 1;
    static constexpr int firstFactoryPresetId = 2;

    struct ChooserRequest
    {
        juce::String title;
        juce::File startFolder;
        juce::String patterns;
        int flags = 0;
    };
    using ChooserDone = std::function<void (const juce::File& chosen)>;

    PresetBar (juce::Component& editor, juce::AudioProcessorValueTreeState& parameters, PresetManager& presetManager);
    ~PresetBar();

    // After a preset, a file or a reset changed the parameters: rebind the page, renew the time
    // read-outs and lay out again.
    std::function<void()> onParametersReplaced;

    // Opens a web page; replaceable so that tests never start a browser.
    std::function<void (const juce::URL&)> openLink = [] (const juce::URL& url) { url.launchInDefaultBrowser(); };

    // Shows a file dialog for a request and reports the chosen file (empty when cancelled);
    // replaceable so that tests can answer in place of a user.
    std::function<void (juce::FileChooser&, const ChooserRequest&, ChooserDone)> launchChooser;

    // Asks whether an existing preset file may be replaced and reports the answer; replaceable
    // so that tests can answer. Used when the save dialog could not ask: the name typed there
    // lacked the extension that the saved file gets.
    using ReplaceAnswer = std::function<void (bool replace)>;
    std::function<void (const juce::File& existing, ReplaceAnswer)> askToReplace;

    // Shows a short message in the window: a refused load or a save that did not happen.
    std::function<void (const juce::String&)> showMessage;

    juce::TextButton& getMenuButton() noexcept { return menuButton; }
    juce::TextButton& getSaveButton() noexcept { return savePresetButton; }
    juce::ComboBox& getPresetBox() noexcept { return presetBox; }
    juce::TextButton& getPreviousButton() noexcept { return previousPresetButton; }
    juce::TextButton& getNextButton() noexcept { return nextPresetButton; }
    juce::FileChooser* getOpenChooser() const noexcept { return chooser.get(); }

    void addTo (juce::Component& parent);
    void setLookAndFeels (juce::LookAndFeel* burgerMenu, juce::LookAndFeel* presetSave,
                          juce::LookAndFeel* presetDropdown, juce::LookAndFeel* presetNav);
    void clearLookAndFeels();
    void setAllVisible (bool shouldBeVisible);

    void refreshPresetName();

    juce::PopupMenu buildMainMenu() const;
    void showMainMenu();
    void handleMainMenuResult (int itemId);

    ChooserRequest makeChooserRequest (bool forSaving) const;
    void openLoadPresetChooser();
    void openSavePresetChooser();
    void loadPresetChosen (const juce::File& file);
    void savePresetChosen (const juce::File& file);

    void resetAllParameters();

    static juce::URL manualPage();
    static juce::URL helpPage();

private:
    void onPresetComboChanged();
    void onPreviousPresetClicked();
    void onNextPresetClicked();
    void openChooser (bool forSaving);
    bool isEditorShowing() const;
    // Runs work at a later turn of the message loop, only while this bar still exists.
    void post (std::function<void()> work);
    void postRefreshAfterPresetChange (bool onlyWhileShowing);
    void writePreset (const juce::File& target);
    void tell (const juce::String& message);
    void refreshAfterReset();

    juce::Component& editor;
    juce::AudioProcessorValueTreeState& parameters;
    PresetManager& presetManager;

    juce::TextButton menuButton, savePresetButton;
    juce::ComboBox presetBox;
    juce::TextButton previousPresetButton, nextPresetButton;
    juce::LookAndFeel* menuLookAndFeel = nullptr;
    std::unique_ptr<juce::FileChooser> chooser;

    JUCE_DECLARE_NON_COPYABLE (PresetBar)
};
