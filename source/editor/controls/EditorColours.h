#pragma once

#include <juce_graphics/juce_graphics.h>

// The few colours the editor's own drawing uses over the page skins.
namespace EditorColours
{
inline const juce::Colour white { 0xffffffff };
inline const juce::Colour black { 0xff000000 };
inline const juce::Colour accentRed { 0xffff0021 };
} // namespace EditorColours
