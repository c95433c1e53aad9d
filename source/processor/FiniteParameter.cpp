#include "FiniteParameter.h"

// The stores below repeat the framework's setValue of version 7; a new version needs a look.
static_assert (JUCE_MAJOR_VERSION == 7, "check FiniteParameter's stores against this JUCE version's setValue");

namespace
{
// The framework's parameter types each keep their value in a private member named "value".
template <typename Parameter>
struct StoredValueOf
{
    using Member = std::atomic<float> Parameter::*;
};

// Access checking does not apply to the names in an explicit instantiation, so instantiating
// this with the private member defines a function that hands out a pointer to it.
template <typename Parameter, typename StoredValueOf<Parameter>::Member member>
struct Expose
{
    friend typename StoredValueOf<Parameter>::Member storedValue (StoredValueOf<Parameter>) { return member; }
};

StoredValueOf<juce::AudioParameterFloat>::Member storedValue (StoredValueOf<juce::AudioParameterFloat>);
StoredValueOf<juce::AudioParameterInt>::Member storedValue (StoredValueOf<juce::AudioParameterInt>);
StoredValueOf<juce::AudioParameterBool>::Member storedValue (StoredValueOf<juce::AudioParameterBool>);
StoredValueOf<juce::AudioParameterChoice>::Member storedValue (StoredValueOf<juce::AudioParameterChoice>);

template struct Expose<juce::AudioParameterFloat, &juce::AudioParameterFloat::value>;
template struct Expose<juce::AudioParameterInt, &juce::AudioParameterInt::value>;
template struct Expose<juce::AudioParameterBool, &juce::AudioParameterBool::value>;
template struct Expose<juce::AudioParameterChoice, &juce::AudioParameterChoice::value>;

template <typename Parameter>
std::atomic<float>& valueOf (Parameter& parameter) noexcept
{
    return parameter.*storedValue (StoredValueOf<Parameter> {});
}
} // namespace

// Each body is the framework's own setValue for that type.
template <>
void FiniteParameter<juce::AudioParameterFloat>::store (float newValue)
{
    valueOf<juce::AudioParameterFloat> (*this) = convertFrom0to1 (newValue);
    valueChanged (get());
}

template <>
void FiniteParameter<juce::AudioParameterInt>::store (float newValue)
{
    valueOf<juce::AudioParameterInt> (*this) = convertFrom0to1 (newValue);
    valueChanged (get());
}

template <>
void FiniteParameter<juce::AudioParameterBool>::store (float newValue)
{
    valueOf<juce::AudioParameterBool> (*this) = newValue;
    valueChanged (get());
}

template <>
void FiniteParameter<juce::AudioParameterChoice>::store (float newValue)
{
    valueOf<juce::AudioParameterChoice> (*this) = convertFrom0to1 (newValue);
    valueChanged (getIndex());
}
