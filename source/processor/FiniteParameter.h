#pragma once

#include <cmath>
#include <juce_audio_processors/juce_audio_processors.h>

// A JUCE parameter type that ignores a normalised value which is not a finite number.
//
// The framework's VST3 wrapper hands a host's normalised value, from the edit controller's
// setParamNormalized and from a block's parameter changes, straight to the parameter's
// setValue, and JUCE's parameter types store whatever arrives: a NaN becomes the value, shows
// as "nan" and is written into the next saved state, which a reload then ignores, losing the
// setting. Here such a value leaves the parameter as it was. Finite values, in range or not,
// go exactly where JUCE sends them (out-of-range ones clamp as they always did).
//
// JUCE keeps setValue and the stored value private in each type, so an override can neither
// forward to the framework's setValue nor store through it. FiniteParameter.cpp reaches the
// stored value by the one route the language leaves open, an explicit instantiation, and
// repeats the framework's own one-line store (framework version 7.0.5). The types stay JUCE's
// types for everything else: the host sees the same parameters, steps, texts and defaults.
template <typename JuceParameter>
class FiniteParameter final : public JuceParameter
{
public:
    using JuceParameter::JuceParameter;

private:
    void setValue (float newValue) override
    {
        if (std::isfinite (newValue))
            store (newValue);
    }

    // What the framework's setValue does with the value: defined per type in the .cpp.
    void store (float newValue);
};

template <> void FiniteParameter<juce::AudioParameterFloat>::store (float);
template <> void FiniteParameter<juce::AudioParameterInt>::store (float);
template <> void FiniteParameter<juce::AudioParameterBool>::store (float);
template <> void FiniteParameter<juce::AudioParameterChoice>::store (float);
