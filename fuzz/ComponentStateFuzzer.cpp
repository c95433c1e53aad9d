// libFuzzer target for the whole component state a host hands the built VST3 bundle: the
// module's guard, JUCE's wrapper behind it and our parameter block, loaded the way a DAW loads
// the bundle. Each input goes to the component's setState; the component must then still save a
// state whose parameter block we read back with finite values only. The run's per-input time
// limit catches a state that stalls the host.
#include <juce_gui_basics/juce_gui_basics.h>
#include "processor/ParameterDocument.h"
#include "render/HostedPlugin.h"

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wshadow-field-in-constructor", "-Wnon-virtual-dtor", "-Wdeprecated", "-Wextra-semi", "-Wshadow", "-Wzero-as-null-pointer-constant")
#include <pluginterfaces/vst/ivstcomponent.h>
#include <public.sdk/source/common/memorystream.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

namespace
{
// Kept alive for the whole run and never destroyed: libFuzzer leaves through exit(), and
// tearing JUCE down from static destructors at that point is not something to fuzz.
juce::ScopedJuceInitialiser_GUI* juceInit = nullptr;
juce::AudioPluginInstance* plugin = nullptr;
Steinberg::Vst::IComponent* component = nullptr;

juce::MemoryBlock savedState()
{
    juce::MemoryBlock state;
    if (! HostedPlugin::saveComponentState (*component, state))
        __builtin_trap();
    return state;
}

// Seeds: a saved state with a few parameters away from their defaults, as the bundle writes it.
void writeSeed (const juce::File& folder)
{
    for (auto [id, value] : { std::pair { "mix", 37.0f }, { "output", -6.0f }, { "gateOn", 1.0f }, { "stutterTimeBpm", 13.0f } })
        HostedPlugin::setParameter (*plugin, id, value);
    juce::MemoryBlock hostState;
    plugin->getStateInformation (hostState);
    plugin->setStateInformation (hostState.getData(), (int) hostState.getSize());
    folder.createDirectory();
    const auto seed = savedState();
    folder.getChildFile ("component-state.bin").replaceWithData (seed.getData(), seed.getSize());
}
} // namespace

// libFuzzer calls these by name.
extern "C" int LLVMFuzzerInitialize (int*, char***);
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    juceInit = new juce::ScopedJuceInitialiser_GUI();
    juce::String error;
    plugin = HostedPlugin::load (juce::File (TRELLION_VST3_BUNDLE), 48000.0, 512, error).release();
    component = plugin != nullptr ? HostedPlugin::componentOf (*plugin) : nullptr;
    if (component == nullptr)
    {
        fprintf (stderr, "cannot load %s: %s\n", TRELLION_VST3_BUNDLE, error.toRawUTF8());
        abort();
    }
    if (const auto* seeds = getenv ("TRELLION_FUZZ_WRITE_SEED"))
        writeSeed (juce::File (seeds));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    Steinberg::MemoryStream stream (const_cast<uint8_t*> (data), (Steinberg::TSize) size);
    component->setState (&stream);

    const auto state = savedState();
    const auto document = ParameterDocument::readContainer (state.getData(), (int) state.getSize(), "PARAMETERS");
    if (document == nullptr)
        __builtin_trap(); // whatever was loaded must save into a block we accept again
    // Elements of IDs we do not know are kept as they came, a missing value included.
    for (auto* child : document->getChildIterator())
        if (child->hasAttribute ("value") && ! ParameterDocument::isFiniteNumber (child->getStringAttribute ("value")))
            __builtin_trap();
    return 0;
}
