#include "ModuleControlLists.h"
#include <array>
#include "../parameters/ParameterList.h"

namespace
{
constexpr int numModules = 24;

// Each module's ID prefix, in chain order, from the parameter list itself.
#define TRELLION_PREFIX(m, M) #m,
#define TRELLION_IGNORE(...)
const std::array<const char*, numModules> prefixes { TRELLION_MODULE_PARAMETERS (TRELLION_PREFIX, TRELLION_IGNORE, TRELLION_IGNORE) };
#undef TRELLION_PREFIX
#undef TRELLION_IGNORE

// A module's own row: a knob with its Range twin when it has no items, else a choice.
struct OwnRow
{
    const char* label;
    const char* word; // appended to the module's prefix
    std::vector<const char*> items;
};

const std::vector<const char*> slopes { "12 dB/oct", "18 dB/oct", "24 dB/oct", "30 dB/oct", "36 dB/oct" };

// Item k of every choice stands for the parameter's value k. The sidechain offers all seven of
// its shapes, in the order of the module's shape table.
const std::array<std::vector<OwnRow>, numModules> ownRows { {
    /* gate */ { { "Attack", "Attack", {} }, { "Release", "Release", {} } },
    /* sidechain */ { { "Shape", "Shape", { "Classic", "Punch", "Quick", "Short", "Shorter", "Tight", "Tighter" } } },
    /* fade */ { { "Curve", "Curve", { "Linear", "Quadratic", "S-Curve" } } },
    /* lopass */ { { "Q", "Q", {} }, { "Slope", "Slope", slopes } },
    /* hipass */ { { "Q", "Q", {} }, { "Slope", "Slope", slopes } },
    /* telephone */ {},
    /* saturation */ { { "Warmth", "Warmth", {} } },
    /* distortion */ { { "Tone", "Tone", {} } },
    /* exciter */ {},
    /* bitcrusher */ {},
    /* lofi */ {},
    /* vinyl */ {},
    /* vibrato */ { { "Depth", "Depth", {} } },
    /* tremolo */ { { "Depth", "Depth", {} } },
    /* tapesim */ { { "Flutter", "Flutter", {} } },
    /* chorus */ { { "Rate", "Rate", {} } },
    /* flanger */ { { "Rate", "Rate", {} }, { "Feedback", "Feedback", {} } },
    /* phaser */ { { "Rate", "Rate", {} } },
    /* deesser */ { { "Threshold", "Threshold", {} } },
    /* delay */ { { "Feedback", "Feedback", {} },
                  { "Ping Pong", "PingPong", { "Off", "On" } },
                  { "PP Direction", "PingPongDirection", { "Left", "Right" } } },
    /* reverb */ { { "Pre-Delay", "PreDelay", {} }, { "Diffuse", "Diffuse", {} } },
    /* spread */ {},
    /* compressor */ { { "Ratio", "Ratio", {} }, { "Attack", "Attack", {} }, { "Release", "Release", {} } },
    /* limiter */ { { "Release", "Release", {} } },
} };

ControlSpec knobRow (const juce::String& label, const juce::String& paramId)
{
    return { paramId, paramId + "Range", label, ControlKinds::knob, {} };
}

ControlSpec choiceRow (const juce::String& label, const juce::String& paramId, const std::vector<const char*>& items)
{
    juce::StringArray choices;
    for (auto* item : items)
        choices.add (item);
    return { paramId, {}, label, ControlKinds::choice, choices };
}
} // namespace

std::vector<ControlSpec> ModuleControlLists::forModule (int module)
{
    if (module < 0 || module >= numModules)
        return {};

    const juce::String prefix (prefixes[(size_t) module]);
    std::vector<ControlSpec> list;
    list.push_back (choiceRow ("Follow", followParamId (module), { "Stutter", "Refresh", "Inactive" }));
    for (const auto& row : ownRows[(size_t) module])
        list.push_back (row.items.empty() ? knobRow (row.label, prefix + row.word)
                                          : choiceRow (row.label, prefix + row.word, row.items));
    list.push_back (knobRow ("Input Gain", prefix + "Input"));
    list.push_back (knobRow ("Output Gain", prefix + "Output"));
    return list;
}

juce::String ModuleControlLists::followParamId (int module)
{
    if (module < 0 || module >= numModules)
        return {};
    return juce::String (prefixes[(size_t) module]) + "Follow";
}
