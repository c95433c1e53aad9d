/*
 * Builds the host parameter layout: the preset-index parameter first, then one parameter per
 * parameter-table entry from entry 1 on, in table order. Each parameter is a FiniteParameter of
 * its JUCE type. A Knob float entry also creates its twin, which is the next table entry, directly
 * after itself with the same range and default. The loop then skips the twin's own entry. The
 * returned layout takes ownership of every parameter built here.
 */
#include "ParameterLayout.h"
#include "FiniteParameter.h"
#include "../parameters/ParameterTable.h"
#include "../parameters/ParamIDs.h"

namespace ParameterLayout
{
juce::NormalisableRange<float> makeLogRange (float start, float end)
{
    // Maps a proportion x to start * (end/start)^x, so 0 gives start and 1 gives end. For 20 to
    // 20000, x = 0.5 gives about 632, the geometric mean. Start and end must be positive and
    // distinct for the logarithm and the inverse's division to be defined.
    const float logSpan = std::log (end / start);
    return { start, end,
             [logSpan] (float rangeStart, float, float x) { return rangeStart * std::exp (logSpan * x); },
             [logSpan] (float rangeStart, float, float v) { return std::log (v / rangeStart) / logSpan; } };
}

std::unique_ptr<juce::RangedAudioParameter> makeCurrentPresetIndexParameter()
{
    // The range is -1 to 1000 and the default is -1, the value PresetManager writes when no
    // factory preset is in use.
    return std::make_unique<FiniteParameter<juce::AudioParameterInt>> (juce::ParameterID { currentPresetIndexID, 1 },
                                                      "Current Preset Index", -1, 1000, -1);
}

void addPageNumParameter (ParameterList& list)
{
    // The page number runs from 1 to 8 and starts at 1.
    list.push_back (std::make_unique<FiniteParameter<juce::AudioParameterInt>> (juce::ParameterID { ParamIDs::pageNum, 1 },
                                                               ParamNames::pageNum, 1, 8, 1));
}

void addBoolParameter (ParameterList& list, const juce::String& id, const juce::String& name)
{
    // Every Bool parameter built here defaults to true.
    list.push_back (std::make_unique<FiniteParameter<juce::AudioParameterBool>> (juce::ParameterID { id, 1 }, name, true));
}

void addChoiceParameter (ParameterList& list, const juce::String& id, const juce::String& name, const juce::StringArray& choices)
{
    // The default is the first choice, index 0.
    list.push_back (std::make_unique<FiniteParameter<juce::AudioParameterChoice>> (juce::ParameterID { id, 1 }, name, choices, 0));
}

void addFloatParameter (ParameterList& list, const juce::String& id, const juce::String& name,
                        const juce::NormalisableRange<float>& range, float defaultValue)
{
    list.push_back (std::make_unique<FiniteParameter<juce::AudioParameterFloat>> (juce::ParameterID { id, 1 }, name, range, defaultValue));
}

void addFloatParameterWithRange (ParameterList& list, const juce::String& id, const juce::String& name,
                                 const juce::String& twinId, const juce::String& twinName,
                                 const juce::NormalisableRange<float>& range, float defaultValue)
{
    // The base and its twin are separate parameters appended back to back, so host order stays
    // table order.
    addFloatParameter (list, id, name, range, defaultValue);
    addFloatParameter (list, twinId, twinName, range, defaultValue);
}

juce::AudioProcessorValueTreeState::ParameterLayout create()
{
    ParameterList list;
    list.push_back (makeCurrentPresetIndexParameter());

    // The loop starts at entry 1, so entry 0 produces nothing here; the preset-index parameter
    // pushed above holds first place.
    for (size_t i = 1; i < parameterTable.size(); ++i)
    {
        const auto& spec = parameterTable[i];
        // The range is built for every entry but used only by the Float case.
        const auto range = spec.logRange ? makeLogRange (spec.minimum, spec.maximum)
                                         : juce::NormalisableRange<float> (spec.minimum, spec.maximum, spec.step);
        switch (spec.kind)
        {
            // Every Int entry produces the page-number parameter, whatever its own id.
            case ParamKind::Int:    addPageNumParameter (list); break;
            case ParamKind::Bool:   addBoolParameter (list, spec.id, spec.name); break;
            // All Choice entries share these three fixed choices.
            case ParamKind::Choice: addChoiceParameter (list, spec.id, spec.name, { "Stutter", "Refresh", "Inactive" }); break;
            case ParamKind::Float:
                if (spec.role == ParamRole::Twin)
                    break; // created together with its base
                // A Knob entry reads parameterTable[i + 1] as its twin, so it must not be last and
                // must be followed by that twin.
                if (spec.role == ParamRole::Knob)
                    addFloatParameterWithRange (list, spec.id, spec.name, parameterTable[i + 1].id,
                                                parameterTable[i + 1].name, range, spec.defaultValue);
                else
                    addFloatParameter (list, spec.id, spec.name, range, spec.defaultValue);
                break;
        }
    }

    // The iterator-range constructor takes ownership of each unique_ptr in list.
    return { list.begin(), list.end() };
}
} // namespace ParameterLayout
