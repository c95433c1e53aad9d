#pragma once

#include <atomic>
#include <juce_audio_processors/juce_audio_processors.h>
#include "PopupRangeSlider.h"

// Binds a PopupRangeSlider to a parameter and its Range twin. The knob writes both when it
// hands its result over (the release of a drag, or a click once the double-click time has
// passed), each as one change gesture, and puts both back to their defaults on a double click.
//
// Parameter changes may arrive on any thread, the audio thread included: parameterChanged only
// raises a flag. The popup's timer takes the flag on the message thread and syncs the knob, so
// nothing is posted and a change that arrives while the popup closes reaches no control.
// Inert (no listener, no functions on the knob) unless the tree holds both parameters.
class RangeSliderParameterAttachment : public juce::AudioProcessorValueTreeState::Listener
{
public:
    RangeSliderParameterAttachment (juce::AudioProcessorValueTreeState& parameters, const juce::String& paramId,
                                    const juce::String& rangeParamId, PopupRangeSlider& slider);
    ~RangeSliderParameterAttachment() override;

    bool isBound() const noexcept { return parameter != nullptr && rangeParameter != nullptr; }

    // Puts both parameters' current values on the knob (message thread).
    void syncFromParameters();
    // Clears the flag parameterChanged raised and tells whether it was raised (message thread).
    bool takePendingSync() noexcept { return syncPending.exchange (false); }
    void resetToDefaults();

    void parameterChanged (const juce::String& parameterID, float newValue) override;

private:
    void writeValue();
    void writeBoth();

    juce::AudioProcessorValueTreeState* parameters;
    juce::String paramId, rangeParamId;
    PopupRangeSlider* slider;
    juce::RangedAudioParameter* parameter;
    juce::RangedAudioParameter* rangeParameter;
    bool updating = false;
    std::atomic<bool> syncPending { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RangeSliderParameterAttachment)
};
