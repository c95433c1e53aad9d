/*
 * Maps a module index to its popup title from a fixed table in module order; any index outside
 * 0..numEffectModules-1 gives "UNKNOWN".
 */
#include "EffectModuleId.h"

juce::String getModuleTitle (int moduleIndex)
{
    static const char* const titles[numEffectModules] = {
        "GATE", "SIDECHAIN", "FADE", "LO PASS", "HI PASS", "PHONE", "SATURATE", "DISTORT",
        "EXCITE", "BITCRUSH", "LOFI", "VINYL", "VIBRATO", "TREMOLO", "TAPESIM", "CHORUS",
        "FLANGER", "PHASER", "DEESS", "DELAY", "REVERB", "SPREAD", "COMP", "LIMITER"
    };
    return (moduleIndex >= 0 && moduleIndex < numEffectModules) ? juce::String (titles[moduleIndex]) : juce::String ("UNKNOWN");
}
