#pragma once

#include <vector>
#include "KeywordRule.h"

// The 288 keyword rules, in five groups and a fixed order. The group builders live in the
// generated KeywordRuleTable.cpp (tools/aigen/generate_rule_table.py), which checks every count
// the table promises before it writes them.
struct KeywordRuleTable
{
    static void addTimingRules (std::vector<KeywordRule>&);
    static void addEffectRules (std::vector<KeywordRule>&);
    static void addMoodRules (std::vector<KeywordRule>&);
    static void addGenreRules (std::vector<KeywordRule>&);
    static void addMaterialRules (std::vector<KeywordRule>&);

    static void initialiseRules (std::vector<KeywordRule>& rules)
    {
        rules.clear();
        addTimingRules (rules);
        addEffectRules (rules);
        addMoodRules (rules);
        addGenreRules (rules);
        addMaterialRules (rules);
    }
};
