#pragma once

#include <juce_core/juce_core.h>
#include "../../parameters/ParameterList.h"

// The fixed module order: the parameter layout, the chain, the active flags and the editor's
// pages (module = (page - 1) * 3 + slot) all use it.
#define TRELLION_MODULE_ID(m, M) m,
#define TRELLION_IGNORE(...)
enum class EffectModuleId : int
{
    TRELLION_MODULE_PARAMETERS (TRELLION_MODULE_ID, TRELLION_IGNORE, TRELLION_IGNORE)
};
#undef TRELLION_MODULE_ID
#undef TRELLION_IGNORE

inline constexpr int numEffectModules = 24;

enum FollowMode : int { followStutter = 0, followRefresh = 1, followInactive = 2 };

// The FX-module popup's title of a module; "UNKNOWN" outside the table.
juce::String getModuleTitle (int moduleIndex);
