#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Rendering helpers for the editor tests: pictures go to the test artefacts folder to be looked at.
namespace TestImages
{
juce::File artefactFile (const juce::String& fileName);
void savePng (const juce::Image& image, const juce::String& fileName);
juce::Image snapshot (juce::Component& component);
} // namespace TestImages
