#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <vector>
#include "DrawSource.h"
#include "KeywordRule.h"

// Turns a free-text description into "id=value" lines: normalise the text, find the rules whose
// keywords occur in it, visit them from the highest score down, let each setting win or lose
// its draw, average the ranges of the settings that name one parameter, and draw one value per
// parameter. Holds the rule table and the draw source; one thread at a time uses it.
//
// The search for keywords is what grows with the description, so a generation can be called
// off between one keyword's search and the next: once the flag it is given is set, it stops,
// takes no draw and returns nothing.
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

    // A flag that is never set, for a generation nobody calls off.
    static const std::atomic<bool>& notCancelled() noexcept;

    // Matched rules with their scores, highest first; equal scores keep table order. None once
    // cancelled is set.
    std::vector<Match> scoreRules (const juce::String& normalised, const std::atomic<bool>& cancelled = notCancelled()) const;
    std::vector<const KeywordRule*> findMatchingRules (const juce::String& normalised,
                                                       const std::atomic<bool>& cancelled = notCancelled()) const;

    // Empty when nothing matched, or when cancelled was set meanwhile; then no draw is taken.
    juce::String generatePresetText (const juce::String& description, const std::atomic<bool>& cancelled = notCancelled());
    juce::String generateSettingsText (const std::vector<const KeywordRule*>& matched);
    float randomInRange (float minValue, float maxValue);

    const std::vector<KeywordRule>& getRules() const noexcept { return rules; }
    void setDrawSource (std::unique_ptr<DrawSource>);

    // Called on the searching thread just before each keyword's search (none by default), with
    // the flag that calls the generation off, so a test can count the searches and hold one
    // open while another thread calls the generation off. Set it before a generation starts.
    using SearchHook = std::function<void (const std::atomic<bool>& cancelled)>;
    void setSearchHook (SearchHook);

private:
    std::vector<KeywordRule> rules;
    std::unique_ptr<DrawSource> draws;
    SearchHook searchHook;
};
