#include "PresetTextGenerator.h"
#include <algorithm>
#include <map>
#include <vector>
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

void PresetTextGenerator::setSearchHook (SearchHook hook)
{
    searchHook = std::move (hook);
}

juce::String PresetTextGenerator::normaliseDescription (const juce::String& description)
{
    // Keywords never hold these, so they can only separate words.
    const juce::String separators (",.!?;:");
    const auto lower = description.toLowerCase();

    // One pass: every separator becomes a space and every run of spaces one space; tabs and
    // line breaks stay. (Replacing pairs of spaces until none is left gives the same text, but
    // copies the whole text once per pair.)
    std::vector<juce::juce_wchar> text;
    text.reserve ((size_t) lower.length());
    bool afterSpace = false;
    for (auto p = lower.getCharPointer(); ! p.isEmpty();)
    {
        auto c = p.getAndAdvance();
        if (separators.containsChar (c))
            c = ' ';
        if (c == ' ' && afterSpace)
            continue;
        afterSpace = c == ' ';
        text.push_back (c);
    }
    return juce::String (juce::CharPointer_UTF32 (text.data()), text.size()).trim();
}

const std::atomic<bool>& PresetTextGenerator::notCancelled() noexcept
{
    static const std::atomic<bool> never { false };
    return never;
}

std::vector<PresetTextGenerator::Match> PresetTextGenerator::scoreRules (const juce::String& normalised,
                                                                         const std::atomic<bool>& cancelled) const
{
    std::vector<Match> matches;
    for (const auto& rule : rules)
    {
        int hits = 0;
        float score = 0.0f;
        for (const auto& keyword : rule.keywords)
        {
            // Looked at before every search, as some rules have many keywords.
            if (cancelled.load())
                return {};
            if (searchHook)
                searchHook (cancelled);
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

std::vector<const KeywordRule*> PresetTextGenerator::findMatchingRules (const juce::String& normalised,
                                                                       const std::atomic<bool>& cancelled) const
{
    std::vector<const KeywordRule*> matched;
    for (const auto& match : scoreRules (normalised, cancelled))
        matched.push_back (match.rule);
    return matched;
}

juce::String PresetTextGenerator::generatePresetText (const juce::String& description, const std::atomic<bool>& cancelled)
{
    const auto matched = findMatchingRules (normaliseDescription (description), cancelled);
    return matched.empty() || cancelled.load() ? juce::String() : generateSettingsText (matched);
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
