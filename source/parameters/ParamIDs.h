#pragma once

#include <juce_core/juce_core.h>
#include "ParameterList.h"

// The parameter registry: the ID and display name of every parameter except
// "currentPresetIndex", which the layout and the preset manager write as a literal.
namespace ParamIDs
{
#define TRELLION_DECLARE_GLOBAL(id, ...) extern const juce::String id;
#define TRELLION_DECLARE_FOLLOW(m, M) extern const juce::String m##Follow;
#define TRELLION_DECLARE_KNOB(m, M, W, ...) extern const juce::String m##W; extern const juce::String m##W##Range;
#define TRELLION_DECLARE_WHOLE(m, M, W, ...) extern const juce::String m##W;
TRELLION_GLOBAL_PARAMETERS (TRELLION_DECLARE_GLOBAL, TRELLION_DECLARE_GLOBAL, TRELLION_DECLARE_GLOBAL)
TRELLION_MODULE_PARAMETERS (TRELLION_DECLARE_FOLLOW, TRELLION_DECLARE_KNOB, TRELLION_DECLARE_WHOLE)
} // namespace ParamIDs

namespace ParamNames
{
TRELLION_GLOBAL_PARAMETERS (TRELLION_DECLARE_GLOBAL, TRELLION_DECLARE_GLOBAL, TRELLION_DECLARE_GLOBAL)
TRELLION_MODULE_PARAMETERS (TRELLION_DECLARE_FOLLOW, TRELLION_DECLARE_KNOB, TRELLION_DECLARE_WHOLE)
#undef TRELLION_DECLARE_GLOBAL
#undef TRELLION_DECLARE_FOLLOW
#undef TRELLION_DECLARE_KNOB
#undef TRELLION_DECLARE_WHOLE
} // namespace ParamNames

inline const char* const currentPresetIndexID = "currentPresetIndex";
