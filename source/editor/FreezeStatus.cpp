/*
 * Keeps the freeze button and a status label in step with the processor's freeze state, and shows
 * a timed message when freeze switches on. A click flips the processor's state. toggleFreeze then
 * turns the captured start position into text through messageFor. showMessage sets a countdown
 * that the editor's timer runs down through tick until the label hides.
 */
#include "FreezeStatus.h"
#include "../processor/PLTrellionAudioProcessor.h"

FreezeStatus::FreezeStatus (PLTrellionAudioProcessor& p)
    : processor (p)
{
    freezeButton.setComponentID ("freezeButton");
    statusLabel.setComponentID ("statusLabel");
    freezeButton.setClickingTogglesState (true);
    freezeButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // The button draws nothing itself but still takes clicks.
    freezeButton.setAlpha (0.0f);
    freezeButton.onClick = [this] { toggleFreeze(); };

    statusLabel.setJustificationType (juce::Justification::centred);
    statusLabel.setColour (juce::Label::backgroundColourId, juce::Colour (0x00000000));
    statusLabel.setColour (juce::Label::textColourId, juce::Colour (0xff000000));
    setScale (1.0f);
}

void FreezeStatus::setScale (float scale)
{
    statusLabel.setFont (juce::Font (12.0f * scale, juce::Font::bold));
}

juce::String FreezeStatus::messageFor (double startSample, double sampleRate)
{
    // Negative, non-finite or zero-rate input gives an empty string, which toggleFreeze takes as
    // no message to show.
    if (! std::isfinite (startSample) || ! std::isfinite (sampleRate) || startSample < 0.0 || sampleRate <= 0.0)
        return {};

    // Rounded to hundredths before splitting, so 59.999 s reads 1:00.00 rather than 0:60.00.
    const double hundredths = std::round (startSample / sampleRate * 100.0);
    // The negated test also rejects an infinite quotient from a tiny rate, before the cast to a
    // 64-bit integer.
    if (! (hundredths < 1.0e15))
        return {};

    // At 48000 Hz, sample 3624000 is 75.5 s: 7550 hundredths, so minute 1 with a rest of 15.5,
    // shown as 1:15.50.
    const auto total = (juce::int64) hundredths;
    const auto minutes = total / 6000;
    const double rest = (double) (total % 6000) / 100.0;
    return "Frozen! Start Time Saved: " + juce::String (minutes) + ":" + juce::String (rest, 2).paddedLeft ('0', 5);
}

void FreezeStatus::toggleFreeze()
{
    const bool was = processor.isFrozen();
    processor.setFrozen (! was);
    // The button is set without notification, so onClick does not run a second time.
    freezeButton.setToggleState (! was, juce::dontSendNotification);

    if (was || ! processor.isFreezeCaptured())
        return;

    const auto text = messageFor (processor.getFreezeStartSample(), processor.getSampleRate());
    if (text.isEmpty())
        return;

    showMessage (text, messageTicks);
}

void FreezeStatus::showMessage (const juce::String& text, int ticks)
{
    statusLabel.setText (text, juce::dontSendNotification);
    statusLabel.setVisible (true);
    statusCountdown = ticks;
}

void FreezeStatus::tick()
{
    // A count of zero or less is never counted down, so the label then stays until another message
    // replaces it.
    if (statusCountdown > 0 && --statusCountdown == 0)
        statusLabel.setVisible (false);
}
