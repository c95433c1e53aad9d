#pragma once

#include <vector>
#include <juce_core/juce_core.h>

// One setting of a keyword rule: a parameter, the range of real values (in the parameter's own
// unit) to draw from, and the chance that the setting takes part in a generation.
struct ParameterSetting
{
    juce::String parameterID;
    float minValue = 0.0f;
    float maxValue = 0.0f;
    float probability = 1.0f;
};

// A few keywords or phrases, the settings they call for, and a weight that only decides in
// which order matched rules are visited.
struct KeywordRule
{
    KeywordRule (const juce::StringArray& keywordList, float ruleWeight);

    void addSetting (const juce::String& parameterID, float minValue, float maxValue, float probability);

    juce::StringArray keywords;
    std::vector<ParameterSetting> settings;
    float weight;
};
