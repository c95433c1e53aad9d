#pragma once

#include <memory>
#include <vector>
#include "DrawSource.h"
#include "KeywordRule.h"

// Turns a free-text description into "id=value" lines: normalise the text, find the rules whose
// keywords occur in it, visit them from the highest score down, let each setting win or lose
// its draw, average the ranges of the settings that name one parameter, and draw one value per
// parameter. Holds the rule table and the draw source; one thread at a time uses it.
class PresetTextGenerator
{
public:
    PresetTextGenerator();
    explicit PresetTextGenerator (std::unique_ptr<DrawSource>);

    struct Match
    {
        const KeywordRule* rule;
        float score;
    };

    static juce::String normaliseDescription (const juce::String& description);

    // Matched rules with their scores, highest first; equal scores keep table order.
    std::vector<Match> scoreRules (const juce::String& normalised) const;
    std::vector<const KeywordRule*> findMatchingRules (const juce::String& normalised) const;

    // Empty when nothing matched; then no draw is taken.
    juce::String generatePresetText (const juce::String& description);
    juce::String generateSettingsText (const std::vector<const KeywordRule*>& matched);
    float randomInRange (float minValue, float maxValue);

    const std::vector<KeywordRule>& getRules() const noexcept { return rules; }
    void setDrawSource (std::unique_ptr<DrawSource>);

private:
    std::vector<KeywordRule> rules;
    std::unique_ptr<DrawSource> draws;
};
