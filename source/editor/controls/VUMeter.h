#pragma once

#include <atomic>
#include <juce_gui_basics/juce_gui_basics.h>

// A vertical level meter of 21 stacked segments with a peak marker that holds for half a second
// and then falls towards the level. Fed by the editor's timer on the message thread.
class VUMeter : public juce::Component,
                public juce::Timer
{
public:
    static constexpr int numSegments = 21;
    static constexpr int peakHoldTicks = 30;
    static constexpr float peakFallFactor = 0.95f;

    VUMeter();
    ~VUMeter() override;

    // Linear RMS amplitude, 1 = full scale. A rise above the held peak restarts the hold.
    void setLevel (float newLevel) noexcept;
    void setScale (float newScale);

    float getLevel() const noexcept { return level.load(); }
    float getPeak() const noexcept { return peak.load(); }
    int getHoldCounter() const noexcept { return holdCounter.load(); }
    float getScale() const noexcept { return scale; }

    // Number of lit segments (0..21) for a level; shifted so that a full-scale sine lights all.
    static int levelToSegments (float level) noexcept;

    void paint (juce::Graphics&) override;
    void resized() override;
    void setVisible (bool shouldBeVisible) override;
    void timerCallback() override;

private:
    std::atomic<float> level { 0.0f };
    std::atomic<float> peak { 0.0f };
    std::atomic<int> holdCounter { 0 };
    float scale = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VUMeter)
};
