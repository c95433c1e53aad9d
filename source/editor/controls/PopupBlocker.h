#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Fills a popup, invisible, and swallows every mouse event so nothing reaches the editor's
// controls underneath.
class PopupBlocker : public juce::Component
{
public:
    PopupBlocker() = default;

    void paint (juce::Graphics&) override;
    void mouseMove (const juce::MouseEvent&) override {}
    void mouseEnter (const juce::MouseEvent&) override {}
    void mouseExit (const juce::MouseEvent&) override {}
    void mouseDown (const juce::MouseEvent&) override {}
    void mouseDrag (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent&) override {}
    void mouseDoubleClick (const juce::MouseEvent&) override {}
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopupBlocker)
};
