#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <vector>
#include <juce_audio_processors/juce_audio_processors.h>
#include "AiGenPopup.h"
#include "../parameters/ParamIDs.h"
#include "DesignScale.h"
#include "FreezeStatus.h"
#include "FxModulePopup.h"
#include "HeldInputDispatcher.h"
#include "PageControls.h"
#include "PopupHost.h"
#include "PresetBar.h"
#include "../processor/PresetManager.h"
#include "ScaledSkinCache.h"
#include "TimeControls.h"
#include "ValueText.h"
#include "WindowPictures.h"
#include "controls/BurgerMenuButtonLookAndFeel.h"
#include "controls/GearButtonLookAndFeel.h"
#include "controls/HorizontalSliderLookAndFeel.h"
#include "controls/HoverableLabel.h"
#include "controls/HoverableSlider.h"
#include "controls/LabelHoverArea.h"
#include "controls/LargeKnobLookAndFeel.h"
#include "controls/PageNumButtonLookAndFeel.h"
#include "controls/PresetDropdownLookAndFeel.h"
#include "controls/PresetNavButtonLookAndFeel.h"
#include "controls/PresetSaveButtonLookAndFeel.h"
#include "controls/ProgressIndicator.h"
#include "controls/RangeKnobSlider.h"
#include "controls/SmallKnobLookAndFeel.h"
#include "controls/SyncButtonLookAndFeel.h"
#include "controls/ValueLabelOwner.h"
#include "controls/VUMeter.h"

class PLTrellionAudioProcessor;

// The plug-in window: the fixed 800 x 600 design scaled into the window and centred, the page
// skin behind it, and the controls on top. Children carry component IDs named after their
// members, so tests and tools can find them.
//
// Each area of the window (time controls, sliders, module slots and pages, centre buttons,
// meters, value labels) has its own set-up, layout and visibility functions, called from
// buildInterface, resized and hideMainControls / showMainControls; every area places itself
// from DesignLayout through DesignScale, the same numbers the skin tool draws from.
//
// The 16 ms timer is the one place where changes made on other threads reach the window: it
// reads the meters' levels and the engine's progress, renews the time read-outs and sync
// choice the parameter listener flagged, and rebinds the module slots when "pageNum" changed.
// It never repaints the window itself: each part repaints what of it changed (the overlay its
// moved bars, a meter its moved segments, a label its new text, a module knob its moved Range
// arc), and the whole window is redrawn only when its picture changes: resize, page, popups.
class PLTrellionAudioProcessorEditor : public juce::AudioProcessorEditor,
                                       private juce::Timer,
                                       private juce::Slider::Listener,
                                       public ValueLabelOwner,
                                       public PopupHost
{
public:
    PLTrellionAudioProcessorEditor (PLTrellionAudioProcessor&, juce::AudioProcessorValueTreeState&);
    ~PLTrellionAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // Popups hide the main controls while they are open and show them again when they close.
    void hideMainControls();
    void showMainControls();
    void popupOpened (juce::Component& popup) override;
    // Shows the main controls, unless another popup is still open over them.
    void popupClosed (juce::Component& popup) override;
    WindowPictures& getPictures() override { return pictures; }
    // A popup lives as a hidden child for the window's whole life and always covers the window.
    void hostPopup (juce::Component& popup);
    // Lays a hosted popup over the whole window and brings it to the front.
    void openPopupOverEditor (juce::Component& popup);

    void showValueLabel (HoverableLabel* label) override;
    void updateValueLabels();

    juce::AudioProcessorValueTreeState& getParameters() noexcept { return parameters; }

    // What one module slot edits: the main parameter (with its unit) and the Mix; each has a
    // Range twin named by appending "Range".
    struct SlotParameters
    {
        juce::String mainId, mixId, suffix;
    };
    void bindSlot (int slot, const SlotParameters&);

    static constexpr int timerIntervalMs = 16;

    PresetBar& getPresetBar() noexcept { return presetBar; }
    PresetManager& getPresetManager() noexcept { return *presetManager; }
    AiGenPopup& getAiGenPopup() noexcept { return aiGenPopup; }

    // One tick of the window's timer, callable by tests.
    void timerCallback() override;
    // A worker has made a picture the window waits for (callable by tests): what it shows takes
    // the pictures made, and once every one is made at the window's size, the window is drawn.
    void pictureMade();
    // Whether the last paint drew every picture shown at the window's size, none standing in
    // (for tests and benchmarks).
    bool showsEveryPictureAtItsSize() const;

private:
    void sliderValueChanged (juce::Slider*) override;

    void buildInterface();
    void setupSliders();
    void setupSlotKnobs();
    void setupValueLabels();
    void setupCentreButtons();
    void setupPageControls();
    void setupMeters();
    void setupPresetBar();
    void attachMainParameters();

    void layoutSliders (const DesignScale&);
    void layoutSlots (const DesignScale&);
    void layoutValueLabels (const DesignScale&);
    void layoutCentreButtons (const DesignScale&);
    void layoutTimeControls (const DesignScale&);
    void layoutMeters (const DesignScale&);
    void layoutPresetBar (const DesignScale&);
    void layoutPopups();
    // Has every picture readied at the size it is drawn at now: the page shown and an open
    // popup's background first, then the neighbouring pages, the other popup backgrounds and
    // the other pages.
    void expectPictures();
    // No new size for sizeSettleMs.
    bool sizeSettled() const;

    void setSlotControlsVisible (bool);
    void setSliderControlsVisible (bool);
    void setCentreButtonsVisible (bool);
    void hideValueLabels();

    void paintProgressBars (juce::Graphics&, const DesignScale&) const;
    // The page whose skin is drawn: "pageNum" as it is now.
    int shownPage() const;
    // How far each picture shown is at the window's size: the page's skin, then an open popup's.
    std::vector<WindowPictures::Progress> getPictureProgress() const;
    void onGearClicked (int slot);
    void onAiGenClicked();
    void openAiGenPopup();

    // How a value label reads its control: the unit comes from the control's suffix; the
    // "-inf dB" test differs between showing and following a module knob.
    struct ValueLabelBinding
    {
        HoverableLabel* label;
        juce::Slider* control;
        ValueText::MinusInfinity whenShown, whenUpdated;
    };
    std::array<ValueLabelBinding, 9> makeValueLabelBindings();

    juce::AudioProcessorValueTreeState& parameters;
    PLTrellionAudioProcessor& trellionProcessor;

    // Look-and-feels first, so they outlive every control that uses them.
    HorizontalSliderLookAndFeel horizontalSliderLookAndFeel;
    LargeKnobLookAndFeel largeKnobLookAndFeel;
    SmallKnobLookAndFeel smallKnobLookAndFeel;
    SyncButtonLookAndFeel syncButtonLookAndFeel;
    PageNumButtonLookAndFeel pageNumButtonLookAndFeel;
    GearButtonLookAndFeel gearButtonLookAndFeel;
    BurgerMenuButtonLookAndFeel burgerMenuLookAndFeel;
    PresetSaveButtonLookAndFeel presetSaveLookAndFeel;
    PresetDropdownLookAndFeel presetDropdownLookAndFeel;
    PresetNavButtonLookAndFeel presetNavLookAndFeel;

    TimeControls timeControls { parameters };
    PageControls pageControls { parameters };
    juce::TextButton aiGenButton;
    FreezeStatus freezeStatus { trellionProcessor };
    std::array<VUMeter, 2> inputMeters, outputMeters;

    HoverableLabel inputValueLabel, mixValueLabel, outputValueLabel;
    std::array<HoverableLabel, 3> slotValueLabels, slotMixValueLabels;
    LabelHoverArea inputHoverArea, mixHoverArea, outputHoverArea;
    std::array<LabelHoverArea, 3> slotHoverAreas, slotMixHoverAreas;

    HoverableSlider inputSlider { this, &inputValueLabel };
    HoverableSlider mixSlider { this, &mixValueLabel };
    HoverableSlider outputSlider { this, &outputValueLabel };
    std::array<RangeKnobSlider, 3> slotKnobs {
        RangeKnobSlider { this, &slotValueLabels[0], parameters, ParamIDs::gateThreshold, ParamIDs::gateThresholdRange },
        RangeKnobSlider { this, &slotValueLabels[1], parameters, ParamIDs::sidechainVol, ParamIDs::sidechainVolRange },
        RangeKnobSlider { this, &slotValueLabels[2], parameters, ParamIDs::fadeVol, ParamIDs::fadeVolRange }
    };
    std::array<RangeKnobSlider, 3> slotMixKnobs {
        RangeKnobSlider { this, &slotMixValueLabels[0], parameters, ParamIDs::gateMix, ParamIDs::gateMixRange },
        RangeKnobSlider { this, &slotMixValueLabels[1], parameters, ParamIDs::sidechainMix, ParamIDs::sidechainMixRange },
        RangeKnobSlider { this, &slotMixValueLabels[2], parameters, ParamIDs::fadeMix, ParamIDs::fadeMixRange }
    };

    // Each opening of the window makes its own preset manager; the bar drives it.
    std::unique_ptr<PresetManager> presetManager = std::make_unique<PresetManager> (trellionProcessor);
    PresetBar presetBar { *this, parameters, *presetManager };

    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    std::unique_ptr<SliderAttachment> inputAttachment, mixAttachment, outputAttachment;
    std::array<std::unique_ptr<SliderAttachment>, 3> slotKnobAttachments, slotMixAttachments;

    const std::array<ValueLabelBinding, 9> valueLabelBindings = makeValueLabelBindings();

    // Before the skin cache and the popups, which draw from it; readied from the first size on.
    WindowPictures pictures;
    ScaledSkinCache skinCache { pictures };
    // Whether the skin the cache holds at its size has been drawn over the whole design area,
    // not only where part of the window was repainted.
    bool skinDrawnWhole = false;
    static constexpr double sizeSettleMs = 250.0;
    double lastResizeMs = 0.0; // when the size last changed
    bool allPicturesExpected = false;
    const std::atomic<float>* pageNumValue = parameters.getRawParameterValue (ParamIDs::pageNum);
    std::vector<juce::Component::SafePointer<juce::Component>> hostedPopups;

    // Edits the module of a slot in detail; opened by the slot's gear button.
    std::unique_ptr<FxModulePopup> fxModulePopup;

    // After the attachments, so it goes first: it joins a running generation, which sets
    // parameters the attachments follow, before they are gone.
    AiGenPopup aiGenPopup { *this, parameters };

    // Above every other child.
    ProgressIndicator progressOverlay;

    // Input the window system delivered while JUCE was not looking reaches the window at the
    // next frame tick, not at the next mouse move.
    HeldInputDispatcher heldInput { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PLTrellionAudioProcessorEditor)
};
