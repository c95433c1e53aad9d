#pragma once

#include <atomic>
#include <memory>
#include <vector>
#include <juce_audio_processors/juce_audio_processors.h>
#include "ModuleControlLists.h"
#include "PopupHost.h"
#include "WindowPictures.h"
#include "controls/PopupBlocker.h"
#include "controls/PopupDropdownLookAndFeel.h"
#include "controls/PopupValueLabel.h"
#include "controls/RangeSliderParameterAttachment.h"

// Edits one effect module in detail, over the whole window: the popup picture, the module's
// title, one row per control of the module (name, control, read-out) and a close button over
// the picture's close mark. A gear button opens it for its slot of the current page.
//
// The controls are bound straight to the parameter tree; the popup keeps no copy of a value.
// Changes from other threads (host automation on the audio thread, presets, the AI generator)
// only raise flags here; a 16 ms timer, running while the popup is open, syncs the Follow
// choice and the range knobs from them on the message thread. The popup keeps editing the
// module it was opened for when the host shows another page meanwhile.
class FxModulePopup : public juce::Component,
                      public juce::AudioProcessorValueTreeState::Listener,
                      private juce::Timer,
                      private juce::AsyncUpdater
{
public:
    FxModulePopup (PopupHost* host, juce::AudioProcessorValueTreeState* parameters);
    ~FxModulePopup() override;

    // Opens the popup for slot 0..2 of the current page.
    void showForSlot (int slot);
    void close();

    void paint (juce::Graphics&) override;
    void resized() override;
    // Any press in the popup, on whichever child: a click a range knob still holds back for the
    // double-click time is written at once, before anything else the press starts.
    void mouseDown (const juce::MouseEvent&) override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    // The module of a slot on the page "pageNum" shows now: its Follow parameter, title and rows.
    // "UNKNOWN", empty and empty outside the 24 modules.
    juce::String getFollowParamId() const;
    juce::String getModuleTitle (int slot) const;
    std::vector<ControlSpec> getModuleControls (int slot) const;

    void buildControls (int slot);
    void clearControls();
    void addFollowListener();
    void removeFollowListener();
    void syncFollowCombo();

    // What the timer does: the flagged syncs (message thread).
    void handlePendingChanges();

    bool isPopupOpen() const noexcept { return isOpen.load(); }
    int getCurrentSlot() const noexcept { return currentSlot; }
    // The Follow parameter the popup listens to; empty while it listens to none.
    const juce::String& getListenedFollowId() const noexcept { return listenedFollowId; }
    // How many Follow changes have reached the popup's listener, on any thread.
    int getFollowNotificationCount() const noexcept { return followNotifications.load(); }

    int getNumRows() const noexcept { return (int) nameLabels.size(); }
    juce::Label& getNameLabel (int row) const { return *nameLabels[(size_t) row]; }
    juce::Component* getControl (int row) const;
    PopupValueLabel& getValueLabel (int row) const { return *valueLabels[(size_t) row]; }
    juce::TextButton& getCloseButton() noexcept { return closeButton; }
    juce::Label& getTitleLabel() noexcept { return titleLabel; }
    juce::Component* getBackground() const noexcept { return backgroundComponent.get(); }
    // Has the window ready the picture at the size this popup would draw it at that size (the
    // window's new size, before the popup is laid out at it).
    void expectBackground (int width, int height);
    // Shows the picture at the size drawn, once it is made (the one shown until then stands in).
    void updateBackground();
    // How far the picture at the popup's size is (drawn meaning shown, whether or not painted yet).
    WindowPictures::Progress getBackgroundProgress() const;
    PopupDropdownLookAndFeel& getDropdownLookAndFeel() const noexcept { return *dropdownLookAndFeel; }

private:
    void timerCallback() override;
    void handleAsyncUpdate() override;

    // The module a slot shows on the current page, -1 when none; the page read anew each time.
    int moduleIndex (int slot) const;
    int currentPage() const;
    // A row's control, bound to its parameter; null for an unknown kind or without a tree.
    std::unique_ptr<juce::Component> makeControl (const ControlSpec&);
    void layoutRows();

    PopupHost* host;
    juce::AudioProcessorValueTreeState* parameters;
    std::atomic<bool> isOpen { false };
    int currentSlot = -1;
    std::unique_ptr<juce::ImageComponent> backgroundComponent;
    std::unique_ptr<PopupBlocker> blocker;
    juce::TextButton closeButton;
    juce::Label titleLabel;
    std::vector<std::unique_ptr<RangeSliderParameterAttachment>> rangeAttachments;
    std::vector<std::unique_ptr<juce::Component>> controls;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> sliderAttachments;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>> buttonAttachments;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment>> comboAttachments;
    std::vector<std::unique_ptr<juce::Label>> nameLabels;
    std::vector<std::unique_ptr<PopupValueLabel>> valueLabels;
    std::unique_ptr<PopupDropdownLookAndFeel> dropdownLookAndFeel;

    // The Follow parameter registered on opening, removed exactly so even if the page changed.
    juce::String listenedFollowId;
    // The picture at the size of the design area it fills, set once the popup opens.
    juce::Image scaledBackground;
    std::atomic<bool> followSyncPending { false };
    std::atomic<int> followNotifications { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxModulePopup)
};
