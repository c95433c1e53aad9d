#pragma once

#include <juce_core/juce_core.h>

// One built-in preset: its listed name ("1-Classic Eighths") and its embedded document text,
// which stays in the module's read-only data and is never copied or owned.
struct FactoryPreset
{
    juce::String name;
    const char* data = nullptr;
    int dataSize = 0; // bytes, without the NUL that follows the text
};
