// libFuzzer target for everything that reads a parameter document from outside: the host
// state blob and preset texts. Each input goes through both readers and, when accepted, is
// applied to a live processor, which must keep every parameter a finite number in range.
#include <juce_gui_basics/juce_gui_basics.h>
#include "processor/PLTrellionAudioProcessor.h"
#include "processor/ParameterDocument.h"
#include "parameters/ParameterTable.h"

namespace
{
// Kept alive for the whole run and never destroyed: libFuzzer leaves through exit(), and
// tearing JUCE down from static destructors at that point is not something to fuzz.
PLTrellionAudioProcessor& processor()
{
    static auto* juceInit = new juce::ScopedJuceInitialiser_GUI();
    static auto* instance = new PLTrellionAudioProcessor();
    juce::ignoreUnused (juceInit);
    return *instance;
}

void checkParameters (PLTrellionAudioProcessor& p)
{
    for (const auto& spec : parameterTable)
    {
        const float value = p.parameters.getRawParameterValue (spec.id)->load();
        if (! std::isfinite (value) || value < spec.minimum || value > spec.maximum)
            __builtin_trap();
    }
    if (! p.parameters.state.hasType ("PARAMETERS"))
        __builtin_trap();
}
} // namespace

// libFuzzer calls these by name.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& p = processor();

    p.setStateInformation (data, (int) std::min (size, (size_t) std::numeric_limits<int>::max()));
    checkParameters (p);

    if (auto document = ParameterDocument::parse (data, size, p.parameters.state.getType()))
        ParameterDocument::apply (p.parameters, *document);
    checkParameters (p);

    juce::MemoryBlock saved;
    p.getStateInformation (saved);
    if (ParameterDocument::readContainer (saved.getData(), (int) saved.getSize(), "PARAMETERS") == nullptr)
        __builtin_trap(); // whatever was accepted must save into a blob we accept again
    return 0;
}
