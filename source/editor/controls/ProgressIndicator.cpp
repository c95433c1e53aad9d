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

void ProgressIndicator::setStutterProgress (float progress) noexcept
{
    stutterProgress.exchange (limitProgress (progress));
}

void ProgressIndicator::setRefreshProgress (float progress) noexcept
{
    refreshProgress.exchange (limitProgress (progress));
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
    repaint();
}
