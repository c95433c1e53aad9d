#pragma once

#include "RenderOptions.h"

// The parameter values a --preset file or a --factory entry asks for, by parameter ID.
namespace PresetSource
{
bool collect (const RenderOptions& options, juce::StringPairArray& values, juce::String& error);
}
