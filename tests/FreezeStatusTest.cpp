/*
 * Tests FreezeStatus, the editor part that toggles the processor's freeze and shows the captured
 * start time for a limited number of ticks. messageFor is checked directly across valid and
 * invalid positions and rates. The other tests run a real processor for one block with a test play
 * head, so that it publishes a position, then toggle the freeze and inspect the button, the label
 * and the countdown.
 */
#include <gtest/gtest.h>
#include <limits>
#include "editor/FreezeStatus.h"
#include "processor/PLTrellionAudioProcessor.h"
#include "TestPlayHead.h"

namespace
{
constexpr double rate = 48000.0;

struct PreparedProcessor
{
    PreparedProcessor()
    {
        // The play head is set before preparing, so the first processed block can read a position
        // from it.
        processor.setPlayHead (&playHead);
        processor.setRateAndBufferSizeDetails (rate, 256);
        processor.prepareToPlay (rate, 256);
    }

    // One block, so the processor publishes the position the play head gives.
    void processAt (std::optional<juce::int64> time)
    {
        playHead.timeInSamples = time;
        juce::AudioBuffer<float> buffer (2, 256);
        buffer.clear();
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }

    TestPlayHead playHead;
    PLTrellionAudioProcessor processor;
};
} // namespace

TEST (FreezeStatus, MessageForCapturedTimes)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const juce::String prefix = "Frozen! Start Time Saved: ";
    // Times show as minutes, seconds and hundredths: 59.999 s rounds up to 1:00.00, and 3600 s
    // shows as 60:00.00 with no hour field.
    const struct { double seconds; double sampleRate; const char* text; } cases[] = {
        { 60.0, rate, "1:00.00" }, { 45.0, rate, "0:45.00" }, { 5.5, rate, "0:05.50" },
        { 125.25, rate, "2:05.25" }, { 0.0, rate, "0:00.00" }, { 59.999, rate, "1:00.00" },
        { 3600.0, rate, "60:00.00" },
        // no broken text: nothing at all
        { 10.0, 0.0, nullptr }, { 10.0, -48000.0, nullptr }, { 10.0, nan, nullptr }, { 10.0, inf, nullptr },
        { -1.0, rate, nullptr }, { nan, rate, nullptr }, { inf, rate, nullptr },
    };
    for (const auto& c : cases)
    {
        // Seconds become a sample position at 48 kHz whatever rate is passed, so the invalid-rate
        // cases still have a valid position; non-finite seconds pass through unchanged.
        const double sample = std::isfinite (c.seconds) ? c.seconds * rate : c.seconds;
        const auto text = FreezeStatus::messageFor (sample, c.sampleRate);
        EXPECT_EQ (text, c.text != nullptr ? prefix + c.text : juce::String()) << c.seconds << " s at " << c.sampleRate;
    }
}

TEST (FreezeStatus, ToggleShowsCapturedTimeAndCountsDown)
{
    PreparedProcessor p;
    FreezeStatus freeze (p.processor);
    auto& label = freeze.getLabel();
    label.setVisible (true);

    p.processAt ((juce::int64) (125.25 * rate));
    freeze.toggleFreeze();
    EXPECT_TRUE (p.processor.isFrozen());
    EXPECT_TRUE (freeze.getButton().getToggleState());
    EXPECT_EQ (label.getText(), "Frozen! Start Time Saved: 2:05.25");
    EXPECT_TRUE (label.isVisible());
    EXPECT_EQ (freeze.getCountdown(), FreezeStatus::messageTicks);

    for (int tick = 0; tick < 10; ++tick)
        freeze.tick();
    freeze.toggleFreeze(); // off: no new message, the old one keeps counting
    EXPECT_FALSE (p.processor.isFrozen());
    EXPECT_FALSE (freeze.getButton().getToggleState());
    // Ten ticks took the countdown from messageTicks to 40, and turning the freeze off left it
    // running rather than restarting or clearing it.
    EXPECT_EQ (freeze.getCountdown(), 40);

    for (int tick = 0; tick < 39; ++tick)
        freeze.tick();
    EXPECT_TRUE (label.isVisible());
    // The 40th tick brings the countdown to zero and hides the label.
    freeze.tick();
    EXPECT_FALSE (label.isVisible());
    EXPECT_EQ (freeze.getCountdown(), 0);
}

TEST (FreezeStatus, NoPositionTogglesWithoutMessage)
{
    PreparedProcessor p;
    FreezeStatus freeze (p.processor);
    p.processAt (std::nullopt);

    freeze.toggleFreeze();
    EXPECT_TRUE (p.processor.isFrozen());
    // With no play-head position the freeze still turns on, but nothing is captured, so there is
    // no time to show.
    EXPECT_FALSE (p.processor.isFreezeCaptured());
    EXPECT_EQ (freeze.getCountdown(), 0);
    EXPECT_TRUE (freeze.getLabel().getText().isEmpty());
}

TEST (FreezeStatus, ZeroSampleRateShowsNoMessage)
{
    TestPlayHead playHead;
    playHead.timeInSamples = 48000;
    PLTrellionAudioProcessor processor; // never prepared: its sample rate is 0
    processor.setPlayHead (&playHead);
    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    FreezeStatus freeze (processor);
    freeze.toggleFreeze();
    EXPECT_TRUE (processor.isFrozen());
    // The time is captured here, but with a zero sample rate messageFor gives empty text, so no
    // message starts.
    EXPECT_TRUE (processor.isFreezeCaptured());
    EXPECT_EQ (freeze.getCountdown(), 0);
    EXPECT_TRUE (freeze.getLabel().getText().isEmpty());
}
