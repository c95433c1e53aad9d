/*
 * Checks that FiniteParameter, wrapped around four JUCE parameter types, behaves exactly like the
 * unwrapped type for finite normalised values and keeps its value for NaN and infinities. One
 * helper drives both objects through the base-class setValue and compares the value, the text and
 * the typed reading. The test builds one matched pair per type from identical constructor
 * arguments.
 */
#include <gtest/gtest.h>
#include "processor/FiniteParameter.h"

namespace
{
// Both parameters see the same values through the base class, as the VST3 wrapper hands them
// on; the guarded one must end where the framework's own does, whenever the value is finite.
// storedAlike compares what the types' own readers (get, getIndex) return.
template <typename Juce, typename Compare>
void expectSameAsTheFramework (Juce& framework, FiniteParameter<Juce>& guarded, Compare storedAlike)
{
    // Both are set through base-class references, so the test covers the virtual setValue a host
    // would reach and not any overload on the derived types.
    juce::AudioProcessorParameter& a = framework;
    juce::AudioProcessorParameter& b = guarded;
    // Besides in-range values, the list holds out-of-range, huge and tiny negative inputs, so any
    // clamping or snapping must match the framework's.
    for (const float v : { 0.0f, 1.0f, 0.3f, 0.5f, 0.77f, 1.5f, -0.5f, 1e30f, -1e-30f })
    {
        a.setValue (v);
        b.setValue (v);
        EXPECT_EQ (b.getValue(), a.getValue()) << v;
        EXPECT_EQ (guarded.getCurrentValueAsText(), framework.getCurrentValueAsText()) << v;
        EXPECT_TRUE (storedAlike (framework, guarded)) << v;
    }

    for (const float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity() })
    {
        // A finite value goes in first, so each non-finite value is judged against a known state
        // rather than against the previous bad one.
        b.setValue (0.3f);
        const float before = b.getValue();
        b.setValue (bad);
        EXPECT_EQ (b.getValue(), before) << bad;
    }
}
} // namespace

TEST (FiniteParameter, FiniteValuesGoWhereTheFrameworkPutsThemAndOthersChangeNothing)
{
    const juce::ParameterID id { "p", 1 };
    {
        const juce::NormalisableRange<float> range (-24.0f, 24.0f, 0.01f);
        juce::AudioParameterFloat framework (id, "P", range, 0.0f);
        FiniteParameter<juce::AudioParameterFloat> guarded (id, "P", range, 0.0f);
        expectSameAsTheFramework (framework, guarded, [] (auto& x, auto& y) { return x.get() == y.get(); });
    }
    {
        juce::AudioParameterInt framework (id, "P", 1, 8, 1);
        FiniteParameter<juce::AudioParameterInt> guarded (id, "P", 1, 8, 1);
        expectSameAsTheFramework (framework, guarded, [] (auto& x, auto& y) { return x.get() == y.get(); });
    }
    {
        juce::AudioParameterBool framework (id, "P", true);
        FiniteParameter<juce::AudioParameterBool> guarded (id, "P", true);
        expectSameAsTheFramework (framework, guarded, [] (auto& x, auto& y) { return x.get() == y.get(); });
    }
    {
        const juce::StringArray choices { "Stutter", "Refresh", "Inactive" };
        juce::AudioParameterChoice framework (id, "P", choices, 0);
        FiniteParameter<juce::AudioParameterChoice> guarded (id, "P", choices, 0);
        expectSameAsTheFramework (framework, guarded, [] (auto& x, auto& y) { return x.getIndex() == y.getIndex(); });
    }
}
