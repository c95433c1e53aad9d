#pragma once

#include <atomic>
#include <juce_gui_basics/juce_gui_basics.h>

// A vertical level meter of 21 stacked segments with a peak marker that holds for half a second
// and then falls towards the level. Fed by the editor's timer on the message thread.
//
// The picture depends only on how many segments are lit and where the peak marker sits, so the
// meter repaints when one of those two moves, not on every new level or tick.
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
    void setLevel (float newLevel);
    void setScale (float newScale);

    float getLevel() const noexcept { return level.load(); }
    float getPeak() const noexcept { return peak.load(); }
    int getHoldCounter() const noexcept { return holdCounter.load(); }
    float getScale() const noexcept { return scale; }

    // Number of lit segments (0..21) for a level; shifted so that a full-scale sine lights all.
    static int levelToSegments (float level) noexcept;

    // What the meter draws: the lit segments and the peak marker's segment (0..20).
    struct Segments
    {
        int lit, peak;
        bool operator== (const Segments& other) const noexcept { return lit == other.lit && peak == other.peak; }
    };
    Segments getSegments() const noexcept;

    void paint (juce::Graphics&) override;
    void resized() override;
    void setVisible (bool shouldBeVisible) override;
    void timerCallback() override;

private:
    // Called after every change of level or peak.
    void repaintIfSegmentsMoved();

    std::atomic<float> level { 0.0f };
    std::atomic<float> peak { 0.0f };
    std::atomic<int> holdCounter { 0 };
    float scale = 1.0f;
    Segments shownSegments = getSegments();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VUMeter)
};
