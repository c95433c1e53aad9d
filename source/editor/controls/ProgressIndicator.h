#pragma once

#include <atomic>
#include <juce_gui_basics/juce_gui_basics.h>

// A transparent overlay over the design area that draws two thin white bars: how far the engine
// is through the current stutter slice (left) and refresh cycle (right).
//
// The overlay covers the whole design area but is fed every 16 ms, so it never repaints all of
// itself for new progress: a setter repaints only the old and new extent of a bar whose drawn
// edge moved, and nothing when the edge stays put (transport stopped).
class ProgressIndicator : public juce::Component,
                          public juce::Timer
{
public:
    ProgressIndicator();
    ~ProgressIndicator() override;

    void setStutterProgress (float progress);
    void setRefreshProgress (float progress);
    float getStutterProgress() const noexcept { return stutterProgress.load(); }
    float getRefreshProgress() const noexcept { return refreshProgress.load(); }

    void setScale (float newScale);
    float getScale() const noexcept { return scale; }

    // Progress limited to 0..1; anything not a number counts as 0.
    static float limitProgress (float progress) noexcept;

    // Where a bar lies, relative to the design area's top left, at a layout scale. The editor's
    // own paint draws the same bars from this.
    enum class Bar { stutter, refresh };
    static juce::Rectangle<float> barArea (Bar bar, float progress, float scale) noexcept;

    // The bar's right edge in the sub-pixel steps the renderer places edges at; equal steps
    // draw the same pixels.
    static int drawnEdge (Bar bar, float progress, float scale) noexcept;

    void paint (juce::Graphics&) override;
    void resized() override;
    void setVisible (bool shouldBeVisible) override;
    void timerCallback() override;

private:
    void store (Bar bar, std::atomic<float>& progress, float newProgress);

    std::atomic<float> stutterProgress { 0.0f };
    std::atomic<float> refreshProgress { 0.0f };
    float scale = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgressIndicator)
};
