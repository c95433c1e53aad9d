/*
 * Pins the rule table built by KeywordRuleTable::initialiseRules: its size, group starts, totals
 * and spot values. It also checks every setting against the processor's parameter tree. buildTable
 * fills a fresh vector on each call. moduleOf maps a parameter ID to the module name it starts
 * with, or to empty for a global parameter. Positions in messages are 1-based rule numbers, so
 * rule n is rules[n - 1].
 */
#include <map>
#include <set>
#include <gtest/gtest.h>
#include "aigen/KeywordRuleTable.h"
#include "processor/PLTrellionAudioProcessor.h"

namespace
{
std::vector<KeywordRule> buildTable()
{
    std::vector<KeywordRule> rules;
    KeywordRuleTable::initialiseRules (rules);
    return rules;
}

juce::String moduleOf (const juce::String& id)
{
    // Returns the first module name that the ID starts with; "delayTime" gives "delay", while an
    // ID matching no name, such as "mix", gives empty.
    for (const char* module : { "gate", "sidechain", "fade", "lopass", "hipass", "telephone", "saturation", "distortion",
                                "exciter", "bitcrusher", "lofi", "vinyl", "vibrato", "tremolo", "tapesim", "chorus",
                                "flanger", "phaser", "deesser", "delay", "reverb", "spread", "compressor", "limiter" })
        if (id.startsWith (module))
            return module;
    return {};
}
} // namespace

TEST (KeywordRuleTable, GroupsOrderAndTotals)
{
    const auto rules = buildTable();
    ASSERT_EQ (rules.size(), 288u);
    // First rule of each group, by position.
    const std::pair<size_t, const char*> firsts[] { { 1, "instant" }, { 56, "filter" }, { 119, "subtle" },
                                                    { 157, "glitch" }, { 201, "vintage" }, { 288, "khaki" } };
    // Each pair gives a group's first rule as a 1-based position together with that rule's first
    // keyword.
    for (auto [position, keyword] : firsts)
        EXPECT_EQ (rules[position - 1].keywords[0], keyword) << position;

    size_t entries = 0, settings = 0, fixed = 0, certain = 0;
    std::set<juce::String> distinct;
    std::map<juce::String, int> rulesPerKeyword;
    for (const auto& rule : rules)
    {
        // A rule has 4, 5, 6 or 8 keywords, never 7.
        EXPECT_TRUE (rule.keywords.size() >= 4 && rule.keywords.size() <= 8 && rule.keywords.size() != 7);
        EXPECT_TRUE (rule.settings.size() >= 2 && rule.settings.size() <= 10);
        EXPECT_GE (rule.weight, 0.7f);
        EXPECT_LE (rule.weight, 2.6f);
        entries += (size_t) rule.keywords.size();
        for (const auto& k : rule.keywords)
        {
            distinct.insert (k);
            ++rulesPerKeyword[k];
            // A keyword uses only lowercase letters, digits, single spaces and hyphens, with no
            // space at either end.
            EXPECT_TRUE (k.isNotEmpty() && k == k.trim() && k.containsOnly ("abcdefghijklmnopqrstuvwxyz0123456789 -")
                         && ! k.contains ("  "))
                << k;
        }
        for (const auto& s : rule.settings)
        {
            ++settings;
            // fixed counts settings whose minimum equals their maximum, and certain counts those
            // drawn with probability exactly 1.
            fixed += s.minValue == s.maxValue ? 1 : 0;
            certain += s.probability == 1.0f ? 1 : 0;
            EXPECT_LE (s.minValue, s.maxValue);
            EXPECT_GT (s.probability, 0.0f);
            EXPECT_LE (s.probability, 1.0f);
        }
    }
    EXPECT_EQ (entries, 1527u);
    EXPECT_EQ (distinct.size(), 1178u);
    EXPECT_EQ (settings, 1638u);
    EXPECT_EQ (fixed, 137u);
    EXPECT_EQ (certain, 1079u);
    // Counts the keywords that appear in more than one rule.
    EXPECT_EQ (std::count_if (rulesPerKeyword.begin(), rulesPerKeyword.end(), [] (auto& e) { return e.second > 1; }), 227);
    EXPECT_EQ (rulesPerKeyword["smooth"], 8);
    for (const char* k : { "flexible", "synthetic", "soft" })
        EXPECT_EQ (rulesPerKeyword[k], 7) << k;
}

TEST (KeywordRuleTable, SettingsNameParametersWithinTheirRanges)
{
    PLTrellionAudioProcessor processor;
    auto& tree = processor.parameters;
    const auto rules = buildTable();

    std::set<juce::String> ids;
    int outside = 0, syncs = 0;
    for (size_t r = 0; r < rules.size(); ++r)
    {
        // Records each module's Mix probability for this rule; a later Mix setting for the same
        // module overwrites an earlier one.
        std::map<juce::String, float> mixChance;
        for (const auto& s : rules[r].settings)
            if (s.parameterID.endsWith ("Mix") && moduleOf (s.parameterID).isNotEmpty())
                mixChance[moduleOf (s.parameterID)] = s.probability;

        for (const auto& s : rules[r].settings)
        {
            ids.insert (s.parameterID);
            auto* p = tree.getParameter (s.parameterID);
            ASSERT_NE (p, nullptr) << s.parameterID;
            const auto& range = p->getNormalisableRange();
            // Out-of-range values are counted rather than failed, and the total must come to
            // exactly 7.
            if (s.minValue < range.start || s.maxValue > range.end)
                ++outside;
            // Sync settings must always be fixed at 1.
            if (s.parameterID == "stutterSync" || s.parameterID == "refreshSync")
            {
                ++syncs;
                EXPECT_TRUE (s.minValue == 1.0f && s.maxValue == 1.0f) << "rule " << r + 1;
            }
            // A module knob comes with its module's Mix, drawn with the same chance.
            const auto module = moduleOf (s.parameterID);
            if (module.isNotEmpty() && ! s.parameterID.endsWith ("Mix"))
            {
                ASSERT_EQ (mixChance.count (module), 1u) << "rule " << r + 1 << " " << s.parameterID;
                // Two named settings are allowed a chance different from their module's Mix; every
                // other module knob must match it exactly.
                const bool exception = (r + 1 == 78 && s.parameterID == "reverbPreDelay") || (r + 1 == 119 && s.parameterID == "lopassFreq");
                EXPECT_EQ (mixChance[module] == s.probability, ! exception) << "rule " << r + 1 << " " << s.parameterID;
            }
        }
    }
    EXPECT_EQ (ids.size(), 76u);
    EXPECT_EQ (outside, 7);
    EXPECT_EQ (syncs, 69);
}

TEST (KeywordRuleTable, SpotChecks)
{
    const auto rules = buildTable();

    const auto& triplet = rules[13];
    ASSERT_EQ (triplet.settings.size(), 9u);
    // Collects the fixed values of stutterTimeBpm in rule 14; seven are expected, from 0 to 18 in
    // steps of 3.
    std::vector<float> fixedIndices;
    for (const auto& s : triplet.settings)
        if (s.parameterID == "stutterTimeBpm")
        {
            EXPECT_EQ (s.minValue, s.maxValue);
            fixedIndices.push_back (s.minValue);
        }
    EXPECT_EQ (fixedIndices, (std::vector<float> { 0, 3, 6, 9, 12, 15, 18 }));

    const auto& crossRhythm = rules[31];
    const auto count = [&] (const char* id) {
        return std::count_if (crossRhythm.settings.begin(), crossRhythm.settings.end(), [&] (auto& s) { return s.parameterID == id; });
    };
    EXPECT_EQ (count ("stutterTimeBpm"), 3);
    EXPECT_EQ (count ("refreshTimeBpm"), 3);

    // Stored as listed, beyond the parameter's 0 to 100; applying limits it.
    const auto& wide = rules[90].settings[0];
    EXPECT_EQ (wide.parameterID, "spreadWidth");
    EXPECT_EQ (wide.minValue, 120.0f);
    EXPECT_EQ (wide.maxValue, 200.0f);

    const auto& compressed = rules[85];
    EXPECT_FLOAT_EQ (compressed.weight, 1.7f);
    ASSERT_EQ (compressed.settings.size(), 5u);
    EXPECT_EQ (compressed.settings[0].parameterID, "compressorThreshold");
    EXPECT_EQ (compressed.settings[0].minValue, -20.0f);
    EXPECT_EQ (compressed.settings[4].parameterID, "compressorRelease");
    EXPECT_EQ (compressed.settings[4].maxValue, 200.0f);

    EXPECT_FLOAT_EQ (rules[53].weight, 0.7f);  // the lowest
    EXPECT_FLOAT_EQ (rules[127].weight, 2.6f); // the highest
    EXPECT_FLOAT_EQ (rules[156].settings[0].minValue, 31.25f);

    std::vector<int> smooth;
    // Records the 1-based number of every rule that lists "smooth".
    for (size_t r = 0; r < rules.size(); ++r)
        if (rules[r].keywords.contains ("smooth"))
            smooth.push_back ((int) r + 1);
    EXPECT_EQ (smooth, (std::vector<int> { 18, 96, 125, 205, 206, 211, 267, 275 }));
}

TEST (KeywordRuleTable, RebuildingGivesTheSameTable)
{
    const auto a = buildTable();
    auto b = buildTable();
    // Running initialiseRules again on a filled vector must give the same size, so it has to
    // replace the contents rather than append to them.
    KeywordRuleTable::initialiseRules (b);
    ASSERT_EQ (a.size(), b.size());
    for (size_t r = 0; r < a.size(); ++r)
    {
        EXPECT_EQ (a[r].keywords, b[r].keywords);
        EXPECT_EQ (a[r].settings.size(), b[r].settings.size());
    }
}
