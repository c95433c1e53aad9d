#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The read-out at the right of a popup row. Every 16 ms it reads its row's control and shows
// the value with the popup's value text: a range knob's value (its Range while Alt is held, as
// the latest input event told), any other knob's value, "On"/"Off" for a button, nothing for a
// choice box.
class PopupValueLabel : public juce::Label, private juce::Timer
{
public:
    static constexpr int refreshIntervalMs = 16;

    PopupValueLabel();
    ~PopupValueLabel() override;

    void setTarget (juce::Component* newTarget) noexcept { target = newTarget; }
    void setParameterID (const juce::String& newParamId) { paramId = newParamId; }
    void setParameters (juce::AudioProcessorValueTreeState* newParameters) noexcept { parameters = newParameters; }

    void refreshText();

private:
    void timerCallback() override;

    juce::Component* target = nullptr;
    juce::String paramId;
    juce::AudioProcessorValueTreeState* parameters = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopupValueLabel)
};
