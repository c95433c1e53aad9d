/*
 * Drives a segmented level meter. setLevel stores the level and raises the held peak, and a 16 ms
 * timer counts the hold down and then lets the peak decay. Both paths end in
 * repaintIfSegmentsMoved, which repaints only when the lit count or the peak segment changes.
 * Hiding the meter stops the timer and showing it starts it again.
 */
#include "VUMeter.h"
#include "SyncButtonLookAndFeel.h"

namespace
{
constexpr int tickMilliseconds = 16;
constexpr float segmentHeight = 5.95f;
constexpr float segmentWidth = 10.15f;
} // namespace

VUMeter::VUMeter()
{
    setInterceptsMouseClicks (false, false);
    startTimer (tickMilliseconds);
}

VUMeter::~VUMeter()
{
    stopTimer();
}

void VUMeter::setLevel (float newLevel)
{
    // A non-finite level (NaN audio from the host) would otherwise stick in the peak for good.
    if (! std::isfinite (newLevel) || newLevel < 0.0f)
        newLevel = 0.0f;

    level.exchange (newLevel);
    if (newLevel > peak.load())
    {
        peak.exchange (newLevel);
        holdCounter.exchange (peakHoldTicks);
    }
    repaintIfSegmentsMoved();
}

void VUMeter::setScale (float newScale)
{
    scale = newScale;
    repaint();
}

int VUMeter::levelToSegments (float value) noexcept
{
    // Zero or negative levels, and anything quieter, floor at -100 dB, so log10 never sees zero.
    float db = value > 0.0f ? juce::jmax (-100.0f, 20.0f * std::log10 (value)) : -100.0f;
    // Example: 0.5 gives -6.02 dB, shifted to -2.75, then (57.25 / 60) * 21 + 0.5 = 20.54, so 20
    // segments.
    db += 3.27f;
    if (db <= -60.0f)
        return 0;
    if (db >= 0.0f)
        return numSegments;
    return (int) std::floor ((db + 60.0f) / 60.0f * (float) numSegments + 0.5f);
}

void VUMeter::timerCallback()
{
    // The peak stays for peakHoldTicks ticks, then loses 5% per tick but never drops below the
    // current level.
    if (holdCounter.load() > 0)
        holdCounter.exchange (holdCounter.load() - 1);
    else
        peak.exchange (juce::jmax (level.load(), peak.load() * peakFallFactor));
    repaintIfSegmentsMoved();
}

VUMeter::Segments VUMeter::getSegments() const noexcept
{
    // The peak is clamped to the top segment index, so the marker always has a segment to sit on.
    return { levelToSegments (level.load()), juce::jlimit (0, numSegments - 1, levelToSegments (peak.load())) };
}

void VUMeter::repaintIfSegmentsMoved()
{
    const auto segments = getSegments();
    if (segments == shownSegments)
        return;
    shownSegments = segments;
    repaint();
}

void VUMeter::resized()
{
    repaint();
}

void VUMeter::setVisible (bool shouldBeVisible)
{
    juce::Component::setVisible (shouldBeVisible);
    if (shouldBeVisible)
        startTimer (tickMilliseconds);
    else
        stopTimer();
}

void VUMeter::paint (juce::Graphics& g)
{
    const float height = (float) getHeight();
    const float spacing = height / (float) numSegments;
    const auto [lit, peakIndex] = getSegments();

    for (int i = 0; i < numSegments; ++i)
    {
        // The peak marker lights its own segment only when it sits at or above the lit bar.
        const bool isLit = i < lit || (i == peakIndex && peakIndex >= lit);
        const bool isTop = i == numSegments - 1;
        const juce::Colour base = isLit ? (isTop ? SyncButtonLookAndFeel::accentRed : juce::Colours::white)
                                        : juce::Colours::black;
        // Lower segments are fainter: segment 0 is at 0.05, segment 9 at 0.5 (alpha byte 128), and
        // the top one is at full strength.
        const float alpha = isTop ? 1.0f : 0.05f * (float) (i + 1);
        g.setColour (base.withAlpha ((juce::uint8) juce::jlimit (0, 255, juce::roundToInt (alpha * 255.0f))));
        // Segments stack upwards from the bottom edge; their size comes from fixed constants times
        // scale, not from the height.
        g.fillRect (juce::Rectangle<float> (0.0f, height - (float) (i + 1) * spacing,
                                            segmentWidth * scale, segmentHeight * scale));
    }
}
