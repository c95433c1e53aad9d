#pragma once

#include <vector>
#include <juce_core/juce_core.h>

// What kind of control a row of the FX-module popup gets.
using ControlKind = int;
namespace ControlKinds
{
constexpr ControlKind knob = 0;   // a range knob when the row has a Range twin, else a plain knob
constexpr ControlKind toggle = 1; // an on/off box
constexpr ControlKind choice = 2; // a choice box holding the row's items
} // namespace ControlKinds

// One row of a module's list: the parameter, its Range twin (empty when none), the row's name,
// the kind of control and, for a choice, the item texts in item order.
struct ControlSpec
{
    juce::String paramId;
    juce::String rangeParamId;
    juce::String label;
    ControlKind kind = ControlKinds::knob;
    juce::StringArray choices;
};

// The rows the FX-module popup shows for each of the 24 modules: the Follow choice first, the
// module's parameters that have no knob on its page next, Input Gain and Output Gain last.
namespace ModuleControlLists
{
// The list of a module in chain order 0..23, built afresh; empty for any other index.
std::vector<ControlSpec> forModule (int module);

// The module's Follow parameter, e.g. "gateFollow"; empty outside 0..23.
juce::String followParamId (int module);
} // namespace ModuleControlLists
