#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PLTrellionAudioProcessor;

// The freeze button and the status line that shows, for a moment, where freeze started.
// Freeze lives in the processor; the button only switches it. Message thread only.
class FreezeStatus
{
public:
    static constexpr int messageTicks = 50; // ticks of the editor's 16 ms timer
    static constexpr int noticeTicks = 250; // a problem message stays long enough to be read

    explicit FreezeStatus (PLTrellionAudioProcessor& processor);

    juce::TextButton& getButton() noexcept { return freezeButton; }
    juce::Label& getLabel() noexcept { return statusLabel; }

    // Switches freeze over; switching on shows the captured start time when there is one.
    void toggleFreeze();

    // Shows a message on the status line for a number of timer ticks, replacing any other.
    void showMessage (const juce::String& text, int ticks);

    // One tick of the editor's timer: counts the shown message down and hides it at the end.
    void tick();
    int getCountdown() const noexcept { return statusCountdown; }

    // Bold status font at the editor's layout scale.
    void setScale (float scale);

    // "Frozen! Start Time Saved: m:ss.ss", or empty when the position or rate cannot give a time.
    static juce::String messageFor (double startSample, double sampleRate);

private:
    PLTrellionAudioProcessor& processor;
    juce::TextButton freezeButton;
    juce::Label statusLabel;
    int statusCountdown = 0;

    JUCE_DECLARE_NON_COPYABLE (FreezeStatus)
};
