/*
 * Builds the host settings that sweep one module: its Mix at 50, one of its own knobs moved 0.2 of
 * its normalised range off the default, and that knob's Range twin set to the default. The
 * module's parameters are found as the run of table entries that directly follows its Follow entry
 * and share its module number.
 */
#include "SweepSettings.h"
#include "processor/ParameterLayout.h"
#include "parameters/ParameterTable.h"

std::vector<std::pair<juce::String, float>> knobSweepOf (int module, int ownKnob)
{
    const int follow = followIndexOfModule (module);
    // Everything before the last "Follow" in the Follow ID becomes the stem for the Mix ID, so an
    // ID "echoFollow" would give "echoMix".
    const juce::String prefix = juce::String (parameterTable[(size_t) follow].id).upToLastOccurrenceOf ("Follow", false, false);
    std::vector<std::pair<juce::String, float>> settings { { prefix + "Mix", 50.0f } };

    // The module's parameters follow its Follow parameter, its own knobs first among them.
    int index = follow + 1;
    // Counts own knobs down from ownKnob and stops on the one where the count reaches zero, or
    // when the module's run of entries ends.
    for (int skip = ownKnob; index < ParamIndex::count && parameterTable[(size_t) index].module == module; ++index)
    {
        const juce::String id (parameterTable[(size_t) index].id);
        const bool own = parameterTable[(size_t) index].role == ParamRole::Knob && ! id.endsWith ("Mix")
                         && ! id.endsWith ("Input") && ! id.endsWith ("Output");
        // Post-decrement: with ownKnob 1, the first own knob tests 1 == 0 and leaves skip at 0, so
        // the second own knob is the one chosen.
        if (own && skip-- == 0)
            break;
    }
    // Asking for more own knobs than the module has leaves index past its run, which this assert
    // catches.
    jassert (index < ParamIndex::count && parameterTable[(size_t) index].module == module);
    const auto& knob = parameterTable[(size_t) index];
    const auto range = knob.logRange ? ParameterLayout::makeLogRange (knob.minimum, knob.maximum)
                                     : juce::NormalisableRange<float> (knob.minimum, knob.maximum, knob.step);
    // Below the default where there is room, so a threshold sweeps from deeper down.
    const float normalDefault = range.convertTo0to1 (knob.defaultValue);
    // A default at 0.5 normalised starts the sweep at 0.3; a default at 0.1 has no room below, so
    // it starts at 0.3 above.
    const float normalOff = normalDefault >= 0.2f ? normalDefault - 0.2f : normalDefault + 0.2f;
    settings.push_back ({ knob.id, range.convertFrom0to1 (normalOff) });
    settings.push_back ({ juce::String (knob.id) + "Range", knob.defaultValue });
    return settings;
}
