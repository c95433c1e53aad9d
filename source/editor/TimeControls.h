#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <juce_audio_processors/juce_audio_processors.h>

// The stutter and refresh time controls: per side a free knob (milliseconds) and a division knob
// at the same place, their read-outs, and the sync toggle that chooses which pair shows.
//
// The read-outs and the choice of knob follow the six time parameters from anywhere (host,
// presets, controls). Parameter changes may arrive on the audio thread, so the listener only
// sets flags; the editor's timer consumes them on the message thread.
class TimeControls : private juce::AudioProcessorValueTreeState::Listener
{
public:
    enum Side { stutter = 0, refresh = 1 };

    struct Group
    {
        juce::Slider freeKnob, bpmKnob;
        juce::Label freeLabel, bpmLabel;
        juce::TextButton syncButton;
        std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> freeAttachment, bpmAttachment;
        std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> syncAttachment;
    };

    explicit TimeControls (juce::AudioProcessorValueTreeState& parameters);
    ~TimeControls() override;

    Group& get (Side side) noexcept { return groups[(size_t) side]; }

    // Adds the read-outs first, so they lie beneath their knobs (the knobs draw only a ring and
    // take the mouse), then the knobs and the sync toggles.
    void addTo (juce::Component& parent);
    void setLookAndFeels (juce::LookAndFeel* largeKnob, juce::LookAndFeel* syncButton);
    void clearLookAndFeels();
    void setReadoutFont (const juce::Font& font);

    // Binds the knobs and toggles to their parameters and shows the pair each toggle selects.
    void attach();

    void updateTimeLabels();
    void updateSyncVisibility (Side side);

    // Hides everything, or shows the toggles and the pair each side's sync selects.
    void setAllVisible (bool shouldBeVisible);

    // Applies what changed since the last call; true when something did (the editor repaints).
    bool handlePendingChanges();

    static juce::String freeTimeText (float milliseconds);
    static juce::String divisionName (float value);

private:
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    bool isSynced (Side side) const noexcept;

    juce::AudioProcessorValueTreeState& parameters;
    std::array<Group, 2> groups;
    // False while a popup has the controls hidden.
    bool allVisible = true;
    std::atomic<bool> timesChanged { false };
    std::array<std::atomic<bool>, 2> syncChanged {};

    JUCE_DECLARE_NON_COPYABLE (TimeControls)
};
