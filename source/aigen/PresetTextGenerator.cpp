#include "PresetTextGenerator.h"
#include <algorithm>
#include <map>
#include "KeywordRuleTable.h"
#include "MersenneDrawSource.h"
#include "TwoDecimals.h"

PresetTextGenerator::PresetTextGenerator()
    : PresetTextGenerator (std::make_unique<MersenneDrawSource>())
{
}

PresetTextGenerator::PresetTextGenerator (std::unique_ptr<DrawSource> source)
    : draws (std::move (source))
{
    KeywordRuleTable::initialiseRules (rules);
}

void PresetTextGenerator::setDrawSource (std::unique_ptr<DrawSource> source)
{
    jassert (source != nullptr);
    draws = std::move (source);
}

juce::String PresetTextGenerator::normaliseDescription (const juce::String& description)
{
    auto text = description.toLowerCase();
    // Keywords never hold these, so they can only separate words.
    for (auto c : { ',', '.', '!', '?', ';', ':' })
        text = text.replaceCharacter ((juce::juce_wchar) c, ' ');
    while (text.contains ("  "))
        text = text.replace ("  ", " ");
    return text.trim();
}

std::vector<PresetTextGenerator::Match> PresetTextGenerator::scoreRules (const juce::String& normalised) const
{
    std::vector<Match> matches;
    for (const auto& rule : rules)
    {
        int hits = 0;
        float score = 0.0f;
        for (const auto& keyword : rule.keywords)
        {
            // A plain substring: a keyword may lie inside a longer word.
            if (normalised.indexOfIgnoreCase (keyword) >= 0)
            {
                ++hits;
                score += rule.weight;
            }
        }
        if (hits >= 1)
            matches.push_back ({ &rule, score * ((float) (hits - 1) * 0.3f + 1.0f) });
    }
    // Stable, so that equal scores visit in table order and a generation is reproducible.
    std::stable_sort (matches.begin(), matches.end(), [] (const Match& a, const Match& b) { return a.score > b.score; });
    return matches;
}

std::vector<const KeywordRule*> PresetTextGenerator::findMatchingRules (const juce::String& normalised) const
{
    std::vector<const KeywordRule*> matched;
    for (const auto& match : scoreRules (normalised))
        matched.push_back (match.rule);
    return matched;
}

juce::String PresetTextGenerator::generatePresetText (const juce::String& description)
{
    const auto matched = findMatchingRules (normaliseDescription (description));
    return matched.empty() ? juce::String() : generateSettingsText (matched);
}

float PresetTextGenerator::randomInRange (float minValue, float maxValue)
{
    return draws->next() * (maxValue - minValue) + minValue;
}

juce::String PresetTextGenerator::generateSettingsText (const std::vector<const KeywordRule*>& matched)
{
    // Keyed in code-point order, so the parameters are written, and later set, in that order.
    std::map<juce::String, std::vector<std::pair<float, float>>> ranges;
    for (const auto* rule : matched)
        for (const auto& setting : rule->settings)
            if (setting.probability >= draws->next())
                ranges[setting.parameterID].emplace_back (setting.minValue, setting.maxValue);

    juce::String text;
    for (const auto& [id, pairs] : ranges)
    {
        float minSum = 0.0f, maxSum = 0.0f;
        for (const auto& [lo, hi] : pairs)
        {
            minSum += lo;
            maxSum += hi;
        }
        const auto count = (float) pairs.size();
        const auto value = randomInRange (minSum / count, maxSum / count);
        text << id << "=" << twoDecimals (value) << "\n";
    }
    return text;
}
