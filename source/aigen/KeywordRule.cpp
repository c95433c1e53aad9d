/*
 * Builds a keyword rule and appends its settings in call order, keeping repeated parameter IDs.
 */
#include "KeywordRule.h"

KeywordRule::KeywordRule (const juce::StringArray& keywordList, float ruleWeight)
    : keywords (keywordList), weight (ruleWeight)
{
}

void KeywordRule::addSetting (const juce::String& parameterID, float minValue, float maxValue, float probability)
{
    settings.push_back ({ parameterID, minValue, maxValue, probability });
}
