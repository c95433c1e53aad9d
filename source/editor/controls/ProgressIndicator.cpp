#include "ProgressIndicator.h"
#include "../DesignLayout.h"

namespace
{
constexpr int tickMilliseconds = 16;
} // namespace

ProgressIndicator::ProgressIndicator()
{
    setSize (800, 600);
    setAlpha (1.0f);
    setInterceptsMouseClicks (false, false);
    startTimer (tickMilliseconds);
}

ProgressIndicator::~ProgressIndicator()
{
    stopTimer();
}

float ProgressIndicator::limitProgress (float progress) noexcept
{
    return progress > 0.0f ? juce::jmin (1.0f, progress) : 0.0f;
}

void ProgressIndicator::setStutterProgress (float progress)
{
    store (Bar::stutter, stutterProgress, progress);
}

void ProgressIndicator::setRefreshProgress (float progress)
{
    store (Bar::refresh, refreshProgress, progress);
}

void ProgressIndicator::store (Bar bar, std::atomic<float>& progress, float newProgress)
{
    const auto limited = limitProgress (newProgress);
    const auto old = progress.exchange (limited);
    if (drawnEdge (bar, old, scale) == drawnEdge (bar, limited, scale))
        return;

    // Both extents start at the bar's left end, so their union is the longer one; the editor
    // paints its own copy of the bars beneath from the same values.
    const auto moved = barArea (bar, old, scale).getUnion (barArea (bar, limited, scale));
    repaint (moved.getSmallestIntegerContainer());
}

void ProgressIndicator::setScale (float newScale)
{
    scale = newScale;
    repaint();
}

juce::Rectangle<float> ProgressIndicator::barArea (Bar bar, float progress, float s) noexcept
{
    const auto& box = bar == Bar::stutter ? DesignLayout::stutterProgressBar : DesignLayout::refreshProgressBar;
    return { box.x * s, box.y * s, box.w * s * limitProgress (progress), box.h * s };
}

int ProgressIndicator::drawnEdge (Bar bar, float progress, float s) noexcept
{
    // JUCE's software renderer places edges in 1/256 of a pixel.
    return juce::roundToInt (barArea (bar, progress, s).getRight() * 256.0f);
}

void ProgressIndicator::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::white);
    g.fillRect (barArea (Bar::stutter, stutterProgress.load(), scale));
    g.fillRect (barArea (Bar::refresh, refreshProgress.load(), scale));
}

void ProgressIndicator::resized()
{
    repaint();
}

void ProgressIndicator::setVisible (bool shouldBeVisible)
{
    juce::Component::setVisible (shouldBeVisible);
    if (shouldBeVisible)
        startTimer (tickMilliseconds);
    else
        stopTimer();
}

void ProgressIndicator::timerCallback()
{
    // Nothing to draw per tick: the setters repaint a bar the moment its edge moves.
}
