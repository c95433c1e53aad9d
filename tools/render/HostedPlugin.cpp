/*
 * Hosts the built bundle through JUCE's VST3 format and reaches its parameters through
 * parameterTable. An ID gives a spec, the spec's name is matched against the host's display names,
 * and the spec's range turns a real-unit value into 0..1. componentOf and saveComponentState go
 * past the JUCE wrapper to the raw VST3 component for its saved state. load comes first, and every
 * other call takes the instance it returns.
 */
#include "HostedPlugin.h"
#include "parameters/ParameterTable.h"
#include "processor/ParameterLayout.h"

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wshadow-field-in-constructor", "-Wnon-virtual-dtor", "-Wdeprecated", "-Wextra-semi", "-Wshadow", "-Wzero-as-null-pointer-constant")
#include <pluginterfaces/vst/ivstcomponent.h>
#include <public.sdk/source/common/memorystream.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

namespace HostedPlugin
{
namespace
{
// Linear search; an unknown ID gives nullptr, and callers treat that as failure.
const ParamSpec* findSpec (const juce::String& paramID)
{
    for (const auto& spec : parameterTable)
        if (paramID == spec.id)
            return &spec;
    return nullptr;
}

// JUCE's Windows host opens a VST3 only by the module file inside the bundle folder.
juce::File moduleOf (const juce::File& bundle)
{
   #if JUCE_WINDOWS
    // The module name repeats the bundle's file name, extension included. Unless the bundle is a
    // folder that holds it, the path goes through unchanged.
    const auto inner = bundle.getChildFile ("Contents").getChildFile ("x86_64-win").getChildFile (bundle.getFileName());
    if (bundle.isDirectory() && inner.existsAsFile())
        return inner;
   #endif
    return bundle;
}
} // namespace

std::unique_ptr<juce::AudioPluginInstance> load (const juce::File& bundle, double sampleRate, int blockSize, juce::String& error)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, moduleOf (bundle).getFullPathName());
    if (types.isEmpty())
    {
        error = "no VST3 plug-in found in " + bundle.getFullPathName();
        return {};
    }

    // Only the first type found is instantiated. On failure JUCE leaves the pointer null and fills
    // error.
    auto instance = format.createInstanceFromDescription (*types[0], sampleRate, blockSize, error);
    return instance;
}

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& paramID)
{
    const auto* spec = findSpec (paramID);
    if (spec == nullptr)
        return nullptr;
    for (auto* p : instance.getParameters())
        if (p->getName (256) == spec->name)
            return p;
    return nullptr;
}

bool setParameter (juce::AudioPluginInstance& instance, const juce::String& paramID, float value)
{
    const auto* spec = findSpec (paramID);
    auto* param = findParameter (instance, paramID);
    if (spec == nullptr || param == nullptr || ! std::isfinite (value))
        return false;

    // Log specs use ParameterLayout's log range; the others a linear range with the spec's step. A
    // linear 0..100 spec maps 80 to 0.8.
    const auto range = spec->logRange ? ParameterLayout::makeLogRange (spec->minimum, spec->maximum)
                                      : juce::NormalisableRange<float> (spec->minimum, spec->maximum, spec->step);
    // Out-of-range values are clamped rather than rejected: 150 on a 0..100 spec sets 100.
    const float clamped = juce::jlimit (spec->minimum, spec->maximum, value);
    // The gesture bracket makes the change reach the plug-in as a host edit would.
    param->beginChangeGesture();
    param->setValueNotifyingHost (range.convertTo0to1 (clamped));
    param->endChangeGesture();
    return true;
}
Steinberg::Vst::IComponent* componentOf (juce::AudioPluginInstance& plugin)
{
    struct Visitor : juce::ExtensionsVisitor
    {
        // Only a VST3 client sets the pointer; any other format leaves it nullptr.
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        Steinberg::Vst::IComponent* component = nullptr;
    } visitor;
    plugin.getExtensions (visitor);
    return visitor.component;
}

bool saveComponentState (Steinberg::Vst::IComponent& component, juce::MemoryBlock& state)
{
    Steinberg::MemoryStream stream;
    const bool saved = component.getState (&stream) == Steinberg::kResultOk;
    // state takes whatever bytes the stream holds even when getState fails, so the caller must
    // check the result.
    state.replaceAll (stream.getData(), (size_t) stream.getSize());
    return saved;
}
} // namespace HostedPlugin
