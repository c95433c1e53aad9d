#pragma once

#include <atomic>
#include <juce_gui_basics/juce_gui_basics.h>

// A transparent overlay over the design area that draws two thin white bars: how far the engine
// is through the current stutter slice (left) and refresh cycle (right).
class ProgressIndicator : public juce::Component,
                          public juce::Timer
{
public:
    ProgressIndicator();
    ~ProgressIndicator() override;

    void setStutterProgress (float progress) noexcept;
    void setRefreshProgress (float progress) noexcept;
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

    void paint (juce::Graphics&) override;
    void resized() override;
    void setVisible (bool shouldBeVisible) override;
    void timerCallback() override;

private:
    std::atomic<float> stutterProgress { 0.0f };
    std::atomic<float> refreshProgress { 0.0f };
    float scale = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgressIndicator)
};
