#pragma once

#include <algorithm>
#include <cmath>
#include <vector>
#include <gtest/gtest.h>
#include "processor/PLTrellionAudioProcessor.h"
#include "parameters/ParameterTable.h"
#include "processor/ParameterDocument.h"

// Every parameter's plain value in host order, for before/after comparisons.
inline std::vector<float> snapshotParameters (PLTrellionAudioProcessor& processor)
{
    std::vector<float> values;
    for (const auto& spec : parameterTable)
        values.push_back (processor.parameters.getRawParameterValue (spec.id)->load());
    return values;
}

// Moves every parameter to a value of its own away from its default (a different normalised
// position per parameter), as a user who touched everything would.
inline void moveEveryParameter (PLTrellionAudioProcessor& processor, float salt = 0.0f)
{
    int i = 0;
    for (const auto& spec : parameterTable)
    {
        auto* parameter = processor.parameters.getParameter (spec.id);
        const float normalised = std::fmod (0.137f + 0.291f * (float) i++ + salt, 1.0f);
        const float current = parameter->getValue();
        parameter->setValueNotifyingHost (std::abs (normalised - current) < 0.05f ? std::fmod (normalised + 0.5f, 1.0f) : normalised);
    }
}

inline void setPlain (PLTrellionAudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.parameters.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

inline float getPlain (PLTrellionAudioProcessor& processor, const char* id)
{
    return processor.parameters.getRawParameterValue (id)->load();
}

// True when every value the document names is a plain finite number and no attribute of its
// text spells a NaN or an infinity.
inline bool namesOnlyFiniteValues (const juce::String& documentText)
{
    const auto document = juce::parseXML (documentText);
    if (document == nullptr)
        return false;
    for (const auto* spelling : { "\"nan", "\"inf", "\"-inf", "\"+inf" })
        if (documentText.containsIgnoreCase (spelling))
            return false;
    for (auto* child : document->getChildIterator())
        if (! ParameterDocument::isFiniteNumber (child->getStringAttribute ("value")))
            return false;
    return true;
}

// Whether the parameter document at the front of a component state names only finite values and
// holds each of the given parameters (anything with `id` and `previous`) at its `previous` value.
template <class Parameters>
::testing::AssertionResult stateHoldsPrevious (const juce::MemoryBlock& state, const Parameters& parameters)
{
    const auto document = ParameterDocument::readContainer (state.getData(), (int) state.getSize(), "PARAMETERS");
    if (document == nullptr)
        return ::testing::AssertionFailure() << "no parameter document in the state";
    if (! namesOnlyFiniteValues (document->toString()))
        return ::testing::AssertionFailure() << "a value that is not a finite number in " << document->toString();
    for (const auto& p : parameters)
    {
        const auto* element = document->getChildByAttribute ("id", p.id);
        if (element == nullptr)
            return ::testing::AssertionFailure() << p.id << " missing";
        const auto held = (float) element->getDoubleAttribute ("value");
        if (std::abs (held - p.previous) > 1e-6f * std::max (1.0f, std::abs (p.previous)))
            return ::testing::AssertionFailure() << p.id << " holds " << held << ", not " << p.previous;
    }
    return ::testing::AssertionSuccess();
}
