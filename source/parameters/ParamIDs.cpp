/*
 * Gives each string declared in ParamIDs.h its value by expanding both parameter lists: an ID is
 * the row's identifier turned into text, a name is its display text, and the module strings are
 * pasted together from the module and knob words.
 */
#include "ParamIDs.h"

// Defined pair by pair in layout order, so each ID is constructed right before its name.
#define TRELLION_DEFINE_GLOBAL_BOOL(id, name) \
    const juce::String ParamIDs::id { #id }; \
    const juce::String ParamNames::id { name };
#define TRELLION_DEFINE_GLOBAL(id, name, ...) TRELLION_DEFINE_GLOBAL_BOOL (id, name)
#define TRELLION_DEFINE_FOLLOW(m, M) \
    const juce::String ParamIDs::m##Follow { #m "Follow" }; \
    const juce::String ParamNames::m##Follow { #M " Follow" };
// For gate Threshold this yields gateThreshold, "Gate Threshold", gateThresholdRange and "Gate
// Threshold Range".
#define TRELLION_DEFINE_KNOB(m, M, W, word, ...) \
    const juce::String ParamIDs::m##W { #m #W }; \
    const juce::String ParamNames::m##W { #M " " word }; \
    const juce::String ParamIDs::m##W##Range { #m #W "Range" }; \
    const juce::String ParamNames::m##W##Range { #M " " word " Range" };
#define TRELLION_DEFINE_WHOLE(m, M, W, word, ...) \
    const juce::String ParamIDs::m##W { #m #W }; \
    const juce::String ParamNames::m##W { #M " " word };

TRELLION_GLOBAL_PARAMETERS (TRELLION_DEFINE_GLOBAL, TRELLION_DEFINE_GLOBAL_BOOL, TRELLION_DEFINE_GLOBAL)
TRELLION_MODULE_PARAMETERS (TRELLION_DEFINE_FOLLOW, TRELLION_DEFINE_KNOB, TRELLION_DEFINE_WHOLE)
